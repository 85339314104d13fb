#pragma once

#include "helpers/crypto_helper.h"
#include "helpers/secure_storage_helper.h"
#include "languages/localization_scope.h"
#include "state/home/camera_catalog.h"
#include "state/screen_state.h"
#include "utilities/app_constants.h"

#include "support/fake_reachability.h"
#include "support/http_server.h"
#include "support/session_values.h"
#include "support/wait.h"

#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace merova::test {

inline QString describe(const Route& route) {
    static const char* const screens[] = {"login", "home", "about", "settings"};
    return QStringLiteral("go %1 %2")
        .arg(QLatin1String(screens[static_cast<int>(route.screen)]),
             route.mode == RouteMode::Replace ? QLatin1String("replacing") : QLatin1String("covering"));
}

// The intents of a state in the order they came ("busy on", "network missing", "message: ...",
// "go home replacing"), and a spy on changed(). It outlives the state, so a test can look at what
// came after the state went.
class IntentLog final {
public:
    explicit IntentLog(ScreenState& state) : changed(&state, &ScreenState::changed) {
        QObject::connect(&state, &ScreenState::busyChanged, &m_receiver,
                         [this](bool busy) { m_entries << (busy ? "busy on" : "busy off"); });
        QObject::connect(&state, &ScreenState::networkMissing, &m_receiver,
                         [this] { m_entries << QStringLiteral("network missing"); });
        QObject::connect(&state, &ScreenState::messageRequested, &m_receiver,
                         [this](const QString& text) { m_entries << QStringLiteral("message: ") + text; });
        QObject::connect(&state, &ScreenState::navigationRequested, &m_receiver,
                         [this](const Route& route) { m_entries << describe(route); });
    }

    const QStringList& entries() const { return m_entries; }
    // Whether the progress each "busy on" asked for was turned off again.
    bool busyBalanced() const { return m_entries.count("busy on") == m_entries.count("busy off"); }

    QSignalSpy changed;

private:
    QObject m_receiver;
    QStringList m_entries;
};

// A fresh store, the cipher key, a service on 127.0.0.1 as the base URL and a reachability the test
// sets, as the states find them in the running client.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppConstants::resetForTests();
        AppConstants::languageCode = QStringLiteral("en");
        CryptoHelper::setCredentialKey(test::session::kCredentialKey);
        ASSERT_TRUE(m_storeFolder.isValid());
        ASSERT_TRUE(SecureStorageHelper::initialize(m_storeFolder.path()));
        ASSERT_TRUE(m_server.isRunning());
        AppConstants::baseUrl = m_server.apiBase();
    }
    void TearDown() override { AppConstants::resetForTests(); }

    Connectivity connectivity() { return Connectivity(&m_reachability); }

    QTemporaryDir m_storeFolder;
    FakeReachability m_reachability;
    CannedHttpServer m_server;
};

} // namespace merova::test
