// Sign-in from first start to logout, with the real screens on a navigator, against merova-sim.

#include "sim_client_fixture.h"
#include "state/app_context.h"

#include "helpers/crypto_helper.h"
#include "helpers/secure_storage_helper.h"
#include "helpers/token_expiry.h"
#include "languages/localization_scope.h"
#include "screens/home_page.h"
#include "screens/login_page.h"
#include "screens/screen_routes.h"
#include "screens/splash_page.h"
#include "state/account/authentication_helper.h"
#include "utilities/app_constants.h"
#include "widgets/connectivity_helper.h"
#include "widgets/loading_indicator_dialog.h"
#include "widgets/navigator.h"

#include "support/fake_reachability.h"
#include "support/http_server.h"
#include "support/session_values.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace merova {
namespace {

// The page once the navigator shows one of this type, or nothing when none came in time.
template <class Page> Page* waitForPage(Navigator& navigator, int timeoutMs) {
    if (!QTest::qWaitFor([&] { return qobject_cast<Page*>(navigator.currentPage()) != nullptr; }, timeoutMs))
        return nullptr;
    return qobject_cast<Page*>(navigator.currentPage());
}

// The window of one run of the application: a navigator that starts with the splash.
std::unique_ptr<Navigator> startApplication() {
    auto navigator = std::make_unique<Navigator>();
    navigator->resize(1280, 720);
    navigator->show();
    navigator->replace(std::make_unique<SplashPage>());
    return navigator;
}

class SignInEndToEnd : public test::SimClientTest {
protected:
    void SetUp() override {
        SimClientTest::SetUp();
        AppConstants::languageCode = QStringLiteral("en");
        CryptoHelper::setCredentialKey(test::session::kCredentialKey);
        ConnectivityHelper::setReachability(&m_reachability);
        // Tokens last one second, so that the next start finds the token expired. The store stays
        // empty: the user signs in through the login screen.
        startService({QStringLiteral("--token-lifetime"), QStringLiteral("1")});
    }
    void TearDown() override {
        ConnectivityHelper::setReachability(nullptr);
        SimClientTest::TearDown();
    }

    // What a new process finds: the store read back from its file.
    void reopenStore() {
        AppContext::instance().closeStore();
        ASSERT_TRUE(SecureStorageHelper::initialize(m_store.path()));
    }

    test::FakeReachability m_reachability;
};

TEST_F(SignInEndToEnd, FirstStartLoginSilentRenewalAndLogout) {
    const QString email = QString::fromLatin1(test::kDemoEmail);

    // First start: an empty store leads to the login screen without asking the service anything.
    {
        test::CannedHttpServer watcher;
        ASSERT_TRUE(watcher.isRunning());
        AppConstants::baseUrl = watcher.apiBase();
        auto window = startApplication();
        auto* login = waitForPage<LoginPage>(*window, 15000);
        ASSERT_NE(login, nullptr);
        EXPECT_TRUE(watcher.log().isEmpty()) << watcher.log().join(", ").toStdString();
    }

    // The user signs in with "Remember Me".
    AppConstants::baseUrl = m_sim.apiBase();
    auto window = startApplication();
    auto* login = waitForPage<LoginPage>(*window, 15000);
    ASSERT_NE(login, nullptr);
    QTest::keyClicks(login->emailField(), email);
    QTest::keyClicks(login->passwordField(), QString::fromLatin1(test::kDemoPassword));
    QStyleOptionButton option;
    option.initFrom(login->rememberMeBox());
    const QRect box = login->rememberMeBox()->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option,
                                                                      login->rememberMeBox());
    QTest::mouseClick(login->rememberMeBox(), Qt::LeftButton, {}, box.center());
    ASSERT_TRUE(login->rememberMeBox()->isChecked());
    QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    ASSERT_NE(waitForPage<HomePage>(*window, 20000), nullptr);
    EXPECT_EQ(window->depth(), 1);
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::rememberMe), QStringLiteral("1"));
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::userEmail), email);
    const auto firstToken = SecureStorageHelper::getValue(StoreKeys::userToken);
    ASSERT_TRUE(firstToken && !firstToken->isEmpty());
    const auto firstExpiry = TokenExpiry::read(*firstToken);
    ASSERT_TRUE(firstExpiry);
    const auto storedPassword = SecureStorageHelper::getValue(StoreKeys::userPassword);
    ASSERT_TRUE(storedPassword);
    EXPECT_EQ(CryptoHelper::decryptStoredForm(*storedPassword), QString::fromLatin1(test::kDemoPassword));

    // A restart once the token has expired signs in again with the remembered credentials.
    window.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentSecsSinceEpoch() > *firstExpiry; }, 10000));
    reopenStore();
    AppConstants::userEmail.clear();
    window = startApplication();
    auto* home = waitForPage<HomePage>(*window, 20000);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->title(), QStringLiteral("Merova"));
    const auto renewedToken = SecureStorageHelper::getValue(StoreKeys::userToken);
    ASSERT_TRUE(renewedToken);
    EXPECT_GT(TokenExpiry::read(*renewedToken).value_or(0), *firstExpiry);
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::userPassword), storedPassword);
    EXPECT_EQ(AppConstants::userEmail, email);
    EXPECT_FALSE(AppConstants::userFirstName.isEmpty());

    // Logout returns to an empty login screen; the "Remember Me" choice stays.
    openRoute(home, AuthenticationHelper::logout());
    auto* loggedOut = qobject_cast<LoginPage*>(window->currentPage());
    ASSERT_NE(loggedOut, nullptr);
    EXPECT_EQ(window->depth(), 1);
    EXPECT_TRUE(loggedOut->emailField()->text().isEmpty());
    EXPECT_TRUE(loggedOut->passwordField()->text().isEmpty());
    EXPECT_FALSE(SecureStorageHelper::getValue(StoreKeys::userToken));
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::rememberMe), QStringLiteral("1"));
}

} // namespace
} // namespace merova
