// The session decision of the splash screen without widgets: for each store and service answer on
// 127.0.0.1, the screen it asks for, the requests it makes and what it keeps.

#include "helpers/crypto_helper.h"
#include "helpers/secure_storage_helper.h"
#include "languages/localization_scope.h"
#include "state/account/splash_page_state.h"
#include "utilities/app_constants.h"

#include "state_test_support.h"
#include "support/await_task.h"
#include "support/fake_reachability.h"
#include "support/held_answer.h"
#include "support/http_server.h"
#include "support/session_values.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

namespace merova {
namespace {

using namespace test::session;

// A store, a service on 127.0.0.1 and a reachability the test sets.
class SessionFixture : public ::testing::Test {
protected:
    // The constants are static and shared by all tests of the process, so they are reset first;
    // the base URL has to be set after that. The key must be in place before a case decrypts a
    // stored password, and the store gets a new folder for each test.
    void SetUp() override {
        AppConstants::resetForTests();
        CryptoHelper::setCredentialKey(kCredentialKey);
        ASSERT_TRUE(m_storeFolder.isValid());
        ASSERT_TRUE(SecureStorageHelper::initialize(m_storeFolder.path()));
        ASSERT_TRUE(m_server.isRunning());
        AppConstants::baseUrl = m_server.apiBase();
    }
    // Leaves no base URL or profile of this test behind for the next one.
    void TearDown() override { AppConstants::resetForTests(); }

    QTemporaryDir m_storeFolder;
    test::CannedHttpServer m_server;
    test::FakeReachability m_reachability;
};

// A row gives the name, the store before, the answers to the category and login requests, whether
// there is a network, the expected screen, the expected requests and the expected store changes.
// The profile and the network dialog may follow; left out, they mean an empty profile and no
// dialog. In a set of store values, nullopt stands for an absent key, which is a different case
// from an empty string.
std::vector<DecisionCase> decisionCases() {
    // The two stores differ only in their token, so a row starting from one of them shows the
    // effect of the token and of its own change.
    const StoreMap valid = profileStore(kValidToken);
    const StoreMap expired = profileStore(kOldToken);
    // First name, last name, email and photo address, in the order the test reads them back.
    const QStringList storedProfile = {"Old", "Name", kEmail, ""};
    const QStringList renewedProfile = {"Ada", "Lovelace", kEmail, "http://p/ada.jpg"};
    // The rows follow the decision. A missing or unreadable token leads to login without a
    // request. A token still valid at kNow, even one expiring in that second, is tried on the
    // category request. An expired one is renewed only with remember me on, a network and a
    // password that can be decrypted. Most rows that must stop before the login request still have
    // a good login answer ready, so a request sent by mistake would show. A login answer without a
    // token member keeps the stored token and goes home, while an empty token leads to login.
    return {
        {"empty store",
         {},
         categoryList(),
         loginAnswer(userRecord(R"(,"token":"t")")),
         true,
         Target::Login,
         {},
         {}},
        {"empty token",
         with(valid, {{StoreKeys::userToken, QString()}}),
         categoryList(),
         std::nullopt,
         true,
         Target::Login,
         {},
         {}},
        {"token not three parts",
         with(valid, {{StoreKeys::userToken, QStringLiteral("abc.def")}}),
         categoryList(),
         std::nullopt,
         true,
         Target::Login,
         {},
         {}},
        {"token without exp",
         with(valid, {{StoreKeys::userToken, QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1In0.c2ln")}}),
         categoryList(),
         std::nullopt,
         true,
         Target::Login,
         {},
         {}},
        {"valid token refused by the service",
         valid,
         test::CannedAnswer{401, R"({"success":false})"},
         std::nullopt,
         true,
         Target::Login,
         {kCategoryRequest},
         {}},
        {"valid token accepted",
         valid,
         categoryList(),
         std::nullopt,
         true,
         Target::Home,
         {kCategoryRequest},
         {},
         storedProfile},
        {"token expiring this very second is still valid",
         with(valid, {{StoreKeys::userToken, tokenExpiringAt(kNow)}}),
         categoryList(),
         std::nullopt,
         true,
         Target::Home,
         {kCategoryRequest},
         {},
         storedProfile},
        {"expired, remember me 0",
         with(expired, {{StoreKeys::rememberMe, QStringLiteral("0")}}),
         std::nullopt,
         loginAnswer(userRecord(R"(,"token":"t")")),
         true,
         Target::Login,
         {},
         {}},
        {"expired, remember me absent",
         with(expired, {{StoreKeys::rememberMe, std::nullopt}}),
         std::nullopt,
         loginAnswer(userRecord(R"(,"token":"t")")),
         true,
         Target::Login,
         {},
         {}},
        {"expired, remember me empty",
         with(expired, {{StoreKeys::rememberMe, QString()}}),
         std::nullopt,
         loginAnswer(userRecord(R"(,"token":"t")")),
         true,
         Target::Login,
         {},
         {}},
        {"expired, no network",
         expired,
         std::nullopt,
         loginAnswer(userRecord(R"(,"token":"t")")),
         false,
         Target::Login,
         {},
         {},
         std::nullopt,
         true},
        {"expired, stored password made under another key",
         with(expired, {{StoreKeys::userPassword, QStringLiteral("q82fHhMSgCs44nJkJEtXso==")}}),
         std::nullopt,
         loginAnswer(userRecord(R"(,"token":"t")")),
         true,
         Target::Login,
         {},
         {}},
        {"re-login without a response",
         expired,
         std::nullopt,
         test::CannedAnswer{500, "oops"},
         true,
         Target::Login,
         {kLoginRequest},
         {}},
        {"re-login without a user record",
         expired,
         std::nullopt,
         loginAnswer("null"),
         true,
         Target::Login,
         {kLoginRequest},
         {}},
        {"re-login with an empty token",
         expired,
         std::nullopt,
         loginAnswer(userRecord(R"(,"token":"")")),
         true,
         Target::Login,
         {kLoginRequest},
         {}},
        {"re-login without a user id",
         expired,
         std::nullopt,
         loginAnswer(R"({"firstName":"Ada","lastName":"Lovelace","userProfilPhotoPath":"p","token":"t"})"),
         true,
         Target::Login,
         {kLoginRequest},
         {}},
        {"re-login without a last name keeps what was saved before it",
         expired,
         std::nullopt,
         loginAnswer(R"({"userId":"u-42","firstName":"Ada","userProfilPhotoPath":"p","token":"t"})"),
         true,
         Target::Login,
         {kLoginRequest},
         {{StoreKeys::userId, QStringLiteral("u-42")},
          {StoreKeys::userFirstName, QStringLiteral("Ada")},
          {StoreKeys::userLastName, std::nullopt},
          {StoreKeys::userProfilePhotoUrl, QStringLiteral("p")}}},
        {"re-login without a token member keeps the stored token",
         expired,
         std::nullopt,
         loginAnswer(userRecord("")),
         true,
         Target::Home,
         {kLoginRequest},
         kRenewedProfile,
         renewedProfile},
        {"re-login succeeds",
         expired,
         std::nullopt,
         loginAnswer(userRecord(R"(,"token":")" + kNewToken.toStdString() + "\"")),
         true,
         Target::Home,
         {kLoginRequest},
         with(kRenewedProfile, {{StoreKeys::userToken, kNewToken}}),
         renewedProfile},
    };
}

class SplashDecisionTest : public SessionFixture, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(SplashDecisionTest, AsksForItsScreenWithItsRequestsAndStore) {
    const DecisionCase& c = GetParam();
    // What prepareStore returns, and not the row's own map, is the base for the final comparison
    // of the store.
    const StoreMap before = prepareStore(c.storeBefore);

    serveCase(m_server, c, before);
    m_reachability.reachable = c.network;

    // The clock is passed in and stands still at kNow, so whether a token has expired does not
    // depend on the day the test runs.
    SplashPageState state(Connectivity(&m_reachability), [] { return kNow; });
    // The log connects before the check starts; an intent sent earlier would be missed.
    test::IntentLog log(state);
    ASSERT_TRUE(test::awaitTask(state.checkUserIsLogged(), 20000));

    // The network dialog, when asked for, comes before the way on; the splash never shows progress.
    QStringList intents;
    if (c.networkDialog)
        intents << QStringLiteral("network missing");
    // Every row ends with exactly one navigation, and it replaces the splash, so going back cannot
    // return to it.
    intents << (c.target == Target::Login ? QStringLiteral("go login replacing")
                                          : QStringLiteral("go home replacing"));
    EXPECT_EQ(log.entries(), intents);
    // The whole list is compared, so an additional request fails the case as much as a missing
    // one. An empty list means that the service was not asked at all.
    EXPECT_EQ(m_server.log(), c.requests);
    // The expectation is built in layers: all keys absent, then the store as prepared, then the
    // row's changes, with later layers winning. A key that no layer sets must be absent, so an
    // unexpected write shows up as well. In the row without a last name, the id, first name and
    // photo are new, the last name is gone and the old token remains.
    EXPECT_EQ(readStore(), with(with(allKeysAbsent(), before), c.storeChanges));
    const QStringList profile = {AppConstants::userFirstName, AppConstants::userLastName,
                                 AppConstants::userEmail, AppConstants::userProfilePhotoUrl};
    // Rows that end at login expect four empty strings. That holds even where the re-login had
    // already saved part of the profile, so the store can be ahead of the constants.
    EXPECT_EQ(profile, c.profile.value_or(QStringList{"", "", "", ""}));
}

INSTANTIATE_TEST_SUITE_P(Table, SplashDecisionTest, ::testing::ValuesIn(decisionCases()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "expired, no network" becomes "expired__no_network". Names must
                             // still differ after this replacement, or the suite cannot be
                             // registered.
                             std::string name = info.param.name;
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can hold.
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// The flag picks the stored token and with it the request the splash makes. The route has to name
// that same request, or the held answer is never asked for and the wait runs out.
struct PendingCase {
    const char* name;
    bool expired;
    const char* route;
};

// GoogleTest finds this overload through the namespace of the type and prints the case name in
// place of the raw bytes.
void PrintTo(const PendingCase& c, std::ostream* os) {
    *os << c.name;
}

class SplashPendingTest : public SessionFixture, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(SplashPendingTest, StateDestroyedWhileItsRequestIsPendingAsksNothingMoreAndKeepsTheStore) {
    const PendingCase& c = GetParam();
    const StoreMap before = prepareStore(profileStore(c.expired ? kOldToken : kValidToken));
    // The answer held back is a good one in both cases. Had the state lived, it would have led to
    // the home screen, so silence afterwards is due to its end alone.
    test::HeldAnswer held(c.expired
                              ? loginAnswer(userRecord(R"(,"token":")" + kNewToken.toStdString() + "\""))
                              : categoryList());
    m_server.on(c.route, held.handler());
    // The state is held by pointer so that the test can destroy it in the middle of its work. The
    // log outlives it and would record anything sent late.
    auto state = std::make_unique<SplashPageState>(Connectivity(&m_reachability), [] { return kNow; });
    test::IntentLog log(*state);

    auto task = state->checkUserIsLogged();
    // Waiting for the request to arrive makes sure that the task is suspended on its answer, and
    // has not simply failed to start, when the state goes.
    ASSERT_TRUE(test::waitUntil([&] { return held.arrived(); }, 10000));
    // The state must go before the answer is released. The other way round, the task could finish
    // first and the test would prove nothing.
    state.reset();
    held.release();
    // A task whose state has gone ends without a word.
    EXPECT_TRUE(test::awaitTask(std::move(task), 10000));
    EXPECT_TRUE(log.entries().isEmpty()) << log.entries().join(", ").toStdString();
    // In the re-login case the answer brings a new token and profile, and none of it may reach the
    // store.
    EXPECT_EQ(readStore(), with(allKeysAbsent(), before));
    EXPECT_TRUE(AppConstants::userFirstName.isEmpty());
}

// A valid token leads to the category request, an expired one to the login request; these are the
// two requests during which the splash can be left.
INSTANTIATE_TEST_SUITE_P(Requests, SplashPendingTest,
                         ::testing::Values(PendingCase{"TokenProbe", false, "GET /api/v1/Category"},
                                           PendingCase{"SilentRelogin", true, "POST /api/v1/Users/login"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace merova
