/*
 * Checks the loopback, state and interface rules as plain functions over tables, then drives the
 * plug-in itself through a PluginRegistrar. The machine's real network is unknown to the tests, so
 * the plug-in's answer is either pinned by a loopback service host or compared with a reading
 * taken beforehand. Order matters within a process: the first plug-in test expects that no
 * QNetworkInformation backend has been loaded yet, and it loads one itself through
 * ensureInitialized.
 */
#include "engine/network_reachability.h"
#include "plugins/network_reachability/reachability_rules.h"
#include "plugins/registration.h"

#include <QNetworkInformation>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace merova {
namespace {

TEST(ReachabilityRulesTest, LoopbackHosts) {
    struct Case {
        const char* host;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true},    {"127.10.20.30", true},
        {"::1", true},          {"[::1]", true},
        {"localhost", true},    {"LocalHost", true},
        {"localhost.", true},   {"api.localhost", true},
        {" 127.0.0.1 ", true},  {"", false},
        {"10.0.0.1", false},    {"192.168.1.20", false},
        {"example.com", false}, {"localhost.example.com", false},
        {"mylocalhost", false}, {"::2", false},
        {"0.0.0.0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isLoopbackHost(QString::fromUtf8(c.host)), c.loopback) << c.host;
}

TEST(ReachabilityRulesTest, AnyConnectionKindCountsAndUnknownIsUndecided) {
    using R = QNetworkInformation::Reachability;
    struct Case {
        R state;
        std::optional<bool> reachable;
    };
    // Unknown gives an empty optional rather than false, so a caller can tell "no answer" from
    // "disconnected".
    const Case cases[] = {
        {R::Online, true},          {R::Site, true}, {R::Local, true}, {R::Disconnected, false},
        {R::Unknown, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reachableFromState(c.state), c.reachable) << static_cast<int>(c.state);
}

TEST(ReachabilityRulesTest, OnlyAnUpRunningNonLoopbackInterfaceWithAnAddressCounts) {
    using F = QNetworkInterface::InterfaceFlag;
    struct Case {
        QNetworkInterface::InterfaceFlags flags;
        qsizetype addresses;
        bool connected;
    };
    // The first four refused rows break one condition at a time: no address, loopback, not
    // running, not up. A rule that drops one of these checks therefore fails on its own row.
    const Case cases[] = {
        {F::IsUp | F::IsRunning, 1, true},
        {F::IsUp | F::IsRunning | F::CanBroadcast, 2, true},
        {F::IsUp | F::IsRunning, 0, false},
        {F::IsUp | F::IsRunning | F::IsLoopBack, 1, false},
        {F::IsUp, 1, false},
        {F::IsRunning, 1, false},
        {{}, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isConnectedInterface(c.flags, c.addresses), c.connected)
            << static_cast<int>(c.flags.toInt()) << " addresses " << c.addresses;
}

TEST(NetworkReachabilityPluginTest, TheBackendLoadsOnlyWhenInitialized) {
    PluginRegistrar registrar;
    registerNetworkReachabilityPlugin(registrar);
    auto* reachability = registrar.find<NetworkReachability>();
    ASSERT_NE(reachability, nullptr);
    // The instance is null until a backend is loaded, so registering and finding the plug-in must
    // not load one.
    EXPECT_EQ(QNetworkInformation::instance(), nullptr) << "construction must stay cheap";

    // A loopback host makes the last expectation hold even on a machine without a network.
    reachability->setServiceHost(QStringLiteral("127.0.0.1"));
    reachability->ensureInitialized();
    // The repeated call is deliberate: initializing twice must be harmless.
    reachability->ensureInitialized();
    // A Qt installation without network information plug-ins has nothing to load, and the instance
    // then stays null.
    if (!QNetworkInformation::availableBackends().isEmpty()) {
        EXPECT_NE(QNetworkInformation::instance(), nullptr);
    }
    EXPECT_TRUE(reachability->isReachable());
}

TEST(NetworkReachabilityPluginTest, LoopbackServiceHostIsReachableAndOtherHostsFollowTheNetwork) {
    PluginRegistrar registrar;
    registerNetworkReachabilityPlugin(registrar);
    auto* reachability = registrar.find<NetworkReachability>();
    ASSERT_NE(reachability, nullptr);
    // Read before a service host is set, this is the baseline that a remote host must return to.
    const bool networkOnly = reachability->isReachable();
    QSignalSpy changes(reachability, &NetworkReachability::reachabilityChanged);

    // The first loopback host may switch the value to true; the next two leave it there and must
    // not signal again, or the count of 2 below would be exceeded.
    for (const char* host : {"127.0.0.1", "localhost", "::1"}) {
        reachability->setServiceHost(QString::fromUtf8(host));
        EXPECT_TRUE(reachability->isReachable()) << host;
    }
    reachability->setServiceHost(QStringLiteral("cameras.example.com"));
    EXPECT_EQ(reachability->isReachable(), networkOnly);

    // Without a network the loopback host turned reachability on and the remote host off again.
    if (networkOnly) {
        EXPECT_EQ(changes.count(), 0);
    } else {
        ASSERT_EQ(changes.count(), 2);
        EXPECT_TRUE(changes.at(0).at(0).toBool());
        EXPECT_FALSE(changes.at(1).at(0).toBool());
    }
}

} // namespace
} // namespace merova
