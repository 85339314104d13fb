/*
 * Runs the start-up decision and the logout route on a real navigator, then compares the screen,
 * the server's request log, the stored keys and the profile values with what was expected. The
 * fixture points process-wide settings at its own temporary store, loopback server and
 * reachability fake, so those have to be in place before a screen or state object runs. A table
 * case fills the store, sets the canned answers and the network flag, awaits the check and
 * inspects the outcome. Logout starts from a page pushed over home. The last test needs just a
 * navigator and pins down when a replaced page dies.
 */
#include "helpers/crypto_helper.h"
#include "helpers/secure_storage_helper.h"
#include "languages/localization_scope.h"
#include "screens/home_page.h"
#include "screens/login_page.h"
#include "screens/screen_routes.h"
#include "state/account/authentication_helper.h"
#include "state/account/splash_page_state.h"
#include "utilities/app_constants.h"
#include "widgets/connectivity_helper.h"
#include "widgets/navigator.h"
#include "widgets/network_error_dialog.h"

#include "support/await_task.h"
#include "support/fake_reachability.h"
#include "support/http_server.h"
#include "support/session_values.h"

#include <QByteArray>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <vector>

namespace merova {
namespace {

using namespace test::session;

// A store, a service on 127.0.0.1 and a navigator with the screen the decision replaces.
class SessionFixture : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs. The base URL is set after
    // the reset, so that the reset cannot undo it.
    void SetUp() override {
        AppConstants::resetForTests();
        CryptoHelper::setCredentialKey(kCredentialKey);
        ASSERT_TRUE(m_storeFolder.isValid());
        ASSERT_TRUE(SecureStorageHelper::initialize(m_storeFolder.path()));
        ASSERT_TRUE(m_server.isRunning());
        AppConstants::baseUrl = m_server.apiBase();
        ConnectivityHelper::setReachability(&m_reachability);
        m_navigator.resize(900, 600);
        m_navigator.show();
    }
    void TearDown() override {
        // The helper was given the address of a fixture member; clearing it keeps that pointer
        // from outliving the fixture, which is destroyed after each test.
        ConnectivityHelper::setReachability(nullptr);
        AppConstants::resetForTests();
    }

    QWidget* showScreen(std::unique_ptr<QWidget> screen) {
        // Taken before the move, which leaves the unique_ptr null. The navigator owns the screen
        // from then on, so the result is only good while the page lives.
        QWidget* raw = screen.get();
        m_navigator.replace(std::move(screen));
        return raw;
    }

    QTemporaryDir m_storeFolder;
    test::CannedHttpServer m_server;
    test::FakeReachability m_reachability;
    // Declared last and so destroyed first, while the server, reachability fake and store folder
    // its pages may use still exist.
    Navigator m_navigator;
};

// A case without a profile expects four empty profile strings. The offline case supplies a login
// answer yet expects an empty request log, so an attempted login would show up there.
std::vector<DecisionCase> decisionCases() {
    const StoreMap valid = profileStore(kValidToken);
    const StoreMap expired = profileStore(kOldToken);
    const QStringList storedProfile = {"Old", "Name", kEmail, ""};
    const QStringList renewedProfile = {"Ada", "Lovelace", kEmail, "http://p/ada.jpg"};
    // The decisions themselves are tested on the state alone; these show the page carrying them out.
    return {{"valid token accepted",
             valid,
             categoryList(),
             std::nullopt,
             true,
             Target::Home,
             {kCategoryRequest},
             {},
             storedProfile},
            {"expired, no network",
             expired,
             std::nullopt,
             loginAnswer(userRecord(R"(,"token":"t")")),
             false,
             Target::Login,
             {},
             {},
             std::nullopt,
             true}};
}

// SessionFixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SplashDecisionTest : public SessionFixture, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(SplashDecisionTest, PageEndsOnTheScreenAskedForWithItsRequestsAndStore) {
    const DecisionCase& c = GetParam();
    const StoreMap before = prepareStore(c.storeBefore);

    serveCase(m_server, c, before);
    m_reachability.reachable = c.network;

    QWidget* splash = showScreen(std::make_unique<QWidget>());
    // The clock is fixed at kNow, so whether a token counts as expired does not depend on the day
    // the test runs.
    auto* state = new SplashPageState(
        Connectivity(&m_reachability), [] { return kNow; }, splash);
    bindScreenState(*state, splash);
    ASSERT_TRUE(test::awaitTask(state->checkUserIsLogged(), 20000));

    // Depth 1 shows that the new screen replaced the splash instead of being pushed over it. The
    // splash and state pointers are not used from here on, since a replaced page gets deleted.
    ASSERT_EQ(m_navigator.depth(), 1);
    QWidget* page = m_navigator.currentPage();
    if (c.target == Target::Login) {
        EXPECT_NE(qobject_cast<LoginPage*>(page), nullptr) << page->metaObject()->className();
    } else {
        auto* home = qobject_cast<HomePage*>(page);
        ASSERT_NE(home, nullptr) << page->metaObject()->className();
        EXPECT_EQ(home->title(), QStringLiteral("Merova"));
    }
    EXPECT_EQ(m_server.log(), c.requests);
    // The expectation is layered: all keys absent, then the prepared values, then the case's
    // changes. A key written unexpectedly therefore fails just like a missing one.
    EXPECT_EQ(readStore(), with(with(allKeysAbsent(), before), c.storeChanges));
    const QStringList profile = {AppConstants::userFirstName, AppConstants::userLastName,
                                 AppConstants::userEmail, AppConstants::userProfilePhotoUrl};
    EXPECT_EQ(profile, c.profile.value_or(QStringList{"", "", "", ""}));
    const auto dialogs = m_navigator.findChildren<NetworkErrorDialog*>();
    EXPECT_EQ(dialogs.size(), c.networkDialog ? 1 : 0);
    // EXPECT_EQ does not stop the test, so the emptiness check keeps first() from being called on
    // an empty list.
    if (c.networkDialog && !dialogs.isEmpty()) {
        EXPECT_TRUE(dialogs.first()->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SplashDecisionTest, ::testing::ValuesIn(decisionCases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names: "expired, no network" becomes "expired__no_network". Two
                             // cases must not end up with the same name.
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

using LogoutTest = SessionFixture;

TEST_F(LogoutTest, RemovesTheSessionKeysKeepsTheRestAndLeavesAnEmptyLoginScreen) {
    StoreMap values;
    // Every key gets its own text first, so a value that survives logout can be matched to its
    // key; the lines below override the ones that need a particular form.
    for (const auto& key : kAllKeys)
        values[key] = QStringLiteral("value of ") + key;
    values[StoreKeys::userEmail] = kEmail;
    values[StoreKeys::userPassword] = QString();
    values[StoreKeys::rememberMe] = QStringLiteral("1");
    values[StoreKeys::selectedLanguageCode] = QStringLiteral("tr");
    const StoreMap before = prepareStore(values);

    showScreen(std::make_unique<HomePage>());
    // Called from a widget deep inside a page pushed over home, as a drawer entry would be.
    auto* pushed = new QWidget;
    m_navigator.push(std::unique_ptr<QWidget>(pushed));
    // Two levels below the pushed page. openRoute receives this widget but no navigator, so it has
    // to work from a nested position.
    auto* entry = new QWidget(new QWidget(pushed));
    openRoute(entry, AuthenticationHelper::logout());

    // The email, password and token are missing from this map on purpose: they must be gone even
    // though "Remember Me" was set.
    const StoreMap kept = {{StoreKeys::userId, before.at(StoreKeys::userId)},
                           {StoreKeys::rememberMe, QStringLiteral("1")},
                           {StoreKeys::selectedLanguageCode, QStringLiteral("tr")}};
    EXPECT_EQ(readStore(), with(allKeysAbsent(), kept));
    ASSERT_EQ(m_navigator.depth(), 1);
    auto* login = qobject_cast<LoginPage*>(m_navigator.currentPage());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->emailField()->text().isEmpty());
    const auto fields = login->findChildren<QLineEdit*>();
    // Without this check the loop below would pass on a page that has no fields at all.
    ASSERT_FALSE(fields.isEmpty());
    for (const auto* field : fields)
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
    EXPECT_TRUE(m_server.log().isEmpty());
}

TEST(NavigatorReplace, APageThatReplacesItselfLivesUntilControlReturnsToTheEventLoop) {
    Navigator navigator;
    auto* first = new QWidget;
    navigator.replace(std::unique_ptr<QWidget>(first));
    navigator.pushDialogPage(std::make_unique<QWidget>());
    // QPointer turns null when the widget is destroyed, so it can be tested after deletion, unlike
    // the raw pointer.
    QPointer<QWidget> replaced(first);
    auto* next = new QWidget;
    navigator.replace(std::unique_ptr<QWidget>(next));
    EXPECT_TRUE(replaced) << "deleted while its own code may still run";
    EXPECT_EQ(navigator.depth(), 1) << "a replace leaves no pushed page behind";
    EXPECT_EQ(navigator.currentPage(), next);
    // qWaitFor processes events while it waits, which gives the deferred deletion its chance to
    // run; the checks above come first because they must see the state before that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return replaced.isNull(); }, 5000));
}

} // namespace
} // namespace merova
