// The login screen: its state against merova-sim and a login service of fixed answers over real
// HTTP, the real store and cipher, and its widgets on the offscreen platform.

#include "sim_process.h"

#include "helpers/crypto_helper.h"
#include "helpers/secure_storage_helper.h"
#include "languages/localization_scope.h"
#include "screens/home_page.h"
#include "screens/login_page.h"
#include "utilities/app_assets.h"
#include "utilities/app_constants.h"
#include "widgets/connectivity_helper.h"
#include "widgets/loading_indicator_dialog.h"
#include "widgets/navigator.h"
#include "widgets/network_error_dialog.h"
#include "widgets/snack_bar.h"

#include "support/await_task.h"
#include "support/fake_reachability.h"
#include "support/http_server.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace,
// where QString lives. Inside merova it would not be found, and failed comparisons, those of whole
// store snapshots included, would not print readable text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace merova {
namespace {

constexpr auto kCredentialKey = "A1h4H9d4J4r8R6v9R9y0T2s2Z0k9N5j3";
// An upper limit for the waits, not a delay: a wait ends as soon as its condition holds.
constexpr int kTimeoutMs = 15000;
// Method and path in one string. The fixture uses it both to set the answer and to look up the
// recorded requests, so the two cannot drift apart.
constexpr auto kLoginRoute = "POST /api/v1/Users/login";

using StoreSnapshot = std::map<QString, std::optional<QString>>;

// The keys a login writes, each with its value or nothing.
StoreSnapshot storeSnapshot() {
    StoreSnapshot snapshot;
    // Every listed key gets an entry, even when the store has no value for it. Two snapshots
    // therefore have the same keys and can be compared with ==, and a missing value stays distinct
    // from an empty text.
    for (const QString& key : {StoreKeys::rememberMe, StoreKeys::userEmail, StoreKeys::userPassword,
                               StoreKeys::userToken, StoreKeys::userId, StoreKeys::userFirstName,
                               StoreKeys::userLastName, StoreKeys::userProfilePhotoUrl})
        snapshot[key] = SecureStorageHelper::getValue(key);
    return snapshot;
}

// Takes its keys from storeSnapshot() and drops the values, so a key added there is expected to be
// absent here without a second list to maintain.
StoreSnapshot emptySnapshot() {
    StoreSnapshot snapshot = storeSnapshot();
    for (auto& [key, value] : snapshot)
        value.reset();
    return snapshot;
}

QString englishLoginFailed() {
    return QStringLiteral("Login failed, please check the information you entered.");
}

// Gives each test its own store directory, HTTP server and navigator with an open login page. The
// settings it makes on the helpers and constants are process-wide, which is why TearDown has to
// undo them and two such fixtures cannot be alive side by side.
class LoginPageTest : public ::testing::Test {
protected:
    // The order counts: opening the page comes last because a new page reads the remembered
    // address from the store, and its texts depend on the language chosen here.
    void SetUp() override {
        ASSERT_TRUE(m_storeDir.isValid());
        ASSERT_TRUE(SecureStorageHelper::initialize(m_storeDir.path()));
        ASSERT_TRUE(m_server.isRunning());
        CryptoHelper::setCredentialKey(QString::fromLatin1(kCredentialKey));
        ConnectivityHelper::setReachability(&m_reachability);
        AppConstants::languageCode = QStringLiteral("en");
        AppConstants::baseUrl = m_server.apiBase();
        AppAssets::setRoot(
            QDir(qEnvironmentVariable("MEROVA_SOURCE_DIR")).filePath(QStringLiteral("assets")));
        m_navigator = std::make_unique<Navigator>();
        m_navigator->resize(1280, 720);
        m_navigator->show();
        openLoginPage();
    }

    void TearDown() override {
        // The dialogs are looked up among all widgets, as the fixture holds no pointer to them.
        // deleteLater() keeps the list usable during the loop; deleting a dialog on the spot would
        // also destroy its children, which are in the same list.
        for (auto* widget : QApplication::allWidgets()) {
            if (qobject_cast<NetworkErrorDialog*>(widget))
                widget->deleteLater();
        }
        m_navigator.reset();
        // No event loop runs here, so the posted deletions are delivered by hand. Otherwise a
        // dialog of this test could still be found by the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The helper was given the address of a fixture member, so it has to be detached before
        // that member is destroyed. The navigator has gone by then, so no page is left that could
        // ask for it.
        ConnectivityHelper::setReachability(nullptr);
        AppConstants::resetForTests();
    }

    // A new login screen in place of whatever the navigator shows.
    void openLoginPage() {
        auto page = std::make_unique<LoginPage>();
        // Taken before the move, after which the unique_ptr is empty. The QPointer becomes null by
        // itself when the page is destroyed, and tests rely on that to see the login screen go.
        m_page = page.get();
        m_navigator->replace(std::move(page));
    }

    // Writes to the page's state and goes past the widgets. Tests about typing or validation send
    // key events to the fields instead.
    void fill(const QString& email, const QString& password, bool rememberMe) {
        m_page->state()->setEmail(email);
        m_page->state()->setPassword(password);
        m_page->state()->setRememberMe(rememberMe);
    }

    // True means that the login task finished in time, not that the sign-in worked: the tests of
    // refused logins assert it too. The outcome has to be read from the message, the page and the
    // store.
    bool runLogin() { return test::awaitTask(m_page->state()->login(), kTimeoutMs); }

    // What the login service on m_server answers, with status 200.
    void answerLogin(std::string body) { m_server.answer(kLoginRoute, {200, std::move(body)}); }
    // Counts what reached the fixture's own server; logins sent to the sim process do not appear
    // here.
    int loginRequests() const { return static_cast<int>(m_server.requests(kLoginRoute).size()); }
    // The body of the last login request; empty when there was none.
    std::string lastLoginBody() const {
        const auto logins = m_server.requests(kLoginRoute);
        return logins.empty() ? std::string() : logins.back().body;
    }

    QString snackText() const {
        const auto* bar = SnackBar::current();
        return bar ? bar->text() : QStringLiteral("<no message>");
    }

    // Depth 1 shows that the home page took the place of the login page and was not put on top of
    // it; in that case the depth would be 2.
    bool onHomePage() const {
        return m_navigator->depth() == 1 && qobject_cast<HomePage*>(m_navigator->currentPage());
    }

    // Widgets get keyboard focus only in an active window, so tests that check focusWidget() or
    // hasFocus() call this first.
    bool activate() {
        m_navigator->activateWindow();
        return QTest::qWaitForWindowActive(m_navigator.get(), 5000);
    }

    // Members are destroyed from the bottom up, so the navigator and its pages go before the
    // server, the reachability fake and the store directory, even if TearDown did not get that
    // far.
    QTemporaryDir m_storeDir;
    test::FakeReachability m_reachability;
    test::CannedHttpServer m_server;
    std::unique_ptr<Navigator> m_navigator;
    QPointer<LoginPage> m_page;
};

// --- against merova-sim ---------------------------------------------------------------------------

class SimLoginTest : public LoginPageTest {
protected:
    static void SetUpTestSuite() {
        s_sim = std::make_unique<test::SimProcess>();
        // The outcome is kept for SetUp, which fails each test with it. The fixed suffix makes the
        // text non-empty even when the process wrote nothing to stderr, so it doubles as the flag
        // for a failed start.
        if (!s_sim->start())
            s_simError = s_sim->stderrText().toStdString() + " (merova-sim did not start)";
    }
    static void TearDownTestSuite() { s_sim.reset(); }

    void SetUp() override {
        ASSERT_TRUE(s_simError.empty()) << s_simError;
        LoginPageTest::SetUp();
        // Has to follow the base SetUp, which points baseUrl at the fixture's own server. The page
        // is already open by then, so these tests also rely on the address being read at login.
        AppConstants::baseUrl = s_sim->apiBase();
        // The process is shared by the tests of a suite, so a fault injected by one test would
        // still be set for the next.
        ASSERT_TRUE(s_sim->client()->Delete("/admin/faults"));
    }

    static bool injectLoginFault(const std::string& fault) {
        const nlohmann::json body = {{"route", "login"}, {"fault", fault}};
        const auto result = s_sim->client()->Post("/admin/faults", body.dump(), "application/json");
        // Any 2xx status counts: 204 / 100 is 2, 404 / 100 is 4. A request without a response is
        // caught by the first operand before status is read.
        return result && result->status / 100 == 2;
    }

    static QString demoEmail() { return QString::fromLatin1(test::kDemoEmail); }
    static QString demoPassword() { return QString::fromLatin1(test::kDemoPassword); }

    // Static because one process serves a whole suite. The parameterised suite inherits these
    // members and the suite set-up, and starts a process of its own.
    static inline std::unique_ptr<test::SimProcess> s_sim;
    static inline std::string s_simError;
};

// Two logins in one store: the first is remembered, the second is another account without the box
// ticked. The second must replace the session values but leave the saved address and password
// alone.
TEST_F(SimLoginTest, RememberedLoginThenAnUnrememberedOneKeepTheFirstCredentials) {
    fill(demoEmail(), demoPassword(), true);
    ASSERT_TRUE(runLogin());
    ASSERT_TRUE(onHomePage()) << snackText().toStdString();
    EXPECT_FALSE(LoadingIndicatorDialog::instance().isDisplayed());
    // No way back: the login screen is gone from the history and destroyed.
    EXPECT_FALSE(m_navigator->pop());
    // Waits, because the page may be destroyed a little after it leaves the navigator.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_page.isNull(); }, kTimeoutMs));

    const auto stored = storeSnapshot();
    EXPECT_EQ(stored.at(StoreKeys::rememberMe), QStringLiteral("1"));
    EXPECT_EQ(stored.at(StoreKeys::userEmail), demoEmail());
    const auto storedPassword = stored.at(StoreKeys::userPassword);
    ASSERT_TRUE(storedPassword);
    // The two checks belong together: the stored text differs from the password, yet decrypting it
    // gives the password back.
    EXPECT_NE(*storedPassword, demoPassword());
    EXPECT_EQ(CryptoHelper::decryptStoredForm(*storedPassword), demoPassword());
    // The token's value is left open; value_or turns a missing key into an empty text, so both a
    // missing and an empty token fail here.
    EXPECT_FALSE(stored.at(StoreKeys::userToken).value_or(QString()).isEmpty());
    EXPECT_EQ(stored.at(StoreKeys::userId), QStringLiteral("1001"));
    EXPECT_EQ(stored.at(StoreKeys::userFirstName), QStringLiteral("Demo"));
    EXPECT_EQ(stored.at(StoreKeys::userLastName), QStringLiteral("Kullanıcı"));
    EXPECT_TRUE(stored.at(StoreKeys::userProfilePhotoUrl)
                    .value_or(QString())
                    .endsWith(QStringLiteral("/images/avatars/1001.jpg")));
    EXPECT_EQ(AppConstants::userFirstName, QStringLiteral("Demo"));
    EXPECT_EQ(AppConstants::userLastName, QStringLiteral("Kullanıcı"));
    EXPECT_EQ(AppConstants::userEmail, demoEmail());
    EXPECT_EQ(AppConstants::userProfilePhotoUrl, stored.at(StoreKeys::userProfilePhotoUrl));

    // The login screen opens again with the remembered address and the box ticked.
    openLoginPage();
    EXPECT_EQ(m_page->emailField()->text(), demoEmail());
    EXPECT_TRUE(m_page->rememberMeBox()->isChecked());
    EXPECT_TRUE(m_page->passwordField()->text().isEmpty());

    // Another account, not remembered, on another service.
    AppConstants::baseUrl = m_server.apiBase();
    // The photo key is spelled "userProfilPhotoPath" in the answers; with another spelling the
    // photo would count as missing, and the login would end as in the case PhotoAbsent.
    answerLogin(R"({"success":true,"model":{"userId":"7","firstName":"Ada","lastName":"Lovelace",
        "token":"other-token","userProfilPhotoPath":"http://127.0.0.1/ada.jpg"}})");
    fill(QStringLiteral("other@merova.local"), QStringLiteral("another-secret"), false);
    ASSERT_TRUE(runLogin());
    ASSERT_TRUE(onHomePage()) << snackText().toStdString();
    const auto after = storeSnapshot();
    // After this login the store is mixed: token and names belong to the second account, address
    // and encrypted password still to the first. The "0" is what keeps the old address from being
    // offered.
    EXPECT_EQ(after.at(StoreKeys::rememberMe), QStringLiteral("0"));
    EXPECT_EQ(after.at(StoreKeys::userEmail), demoEmail());
    EXPECT_EQ(after.at(StoreKeys::userPassword), storedPassword);
    EXPECT_EQ(after.at(StoreKeys::userToken), QStringLiteral("other-token"));
    EXPECT_EQ(after.at(StoreKeys::userFirstName), QStringLiteral("Ada"));
    // Follows the account that is signed in, so here it differs from the stored address.
    EXPECT_EQ(AppConstants::userEmail, QStringLiteral("other@merova.local"));

    // With "RememberMe" "0" the old address is not offered.
    openLoginPage();
    EXPECT_TRUE(m_page->emailField()->text().isEmpty());
    EXPECT_FALSE(m_page->rememberMeBox()->isChecked());
}

// One way a login at the sim process can fail, either by a wrong password or by an injected fault.
struct SimFailureCase {
    const char* name;
    const char* fault; // empty: none
    const char* password;
    bool serviceMessage; // the service's errorMessage is shown, else the client's own text
};

// Without it GoogleTest would print the bytes of the struct. It stands in the same namespace as
// the struct so that it can be found.
void PrintTo(const SimFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class SimLoginFailureTest : public SimLoginTest, public ::testing::WithParamInterface<SimFailureCase> {};

TEST_P(SimLoginFailureTest, ShowsTheMessageStoresNothingAndKeepsTheFields) {
    const auto& c = GetParam();
    QString expected = englishLoginFailed();
    // Sends the same wrong credentials directly and takes the message from the reply, so the test
    // does not fix the service's wording. It checks that the page passes the text on unchanged.
    if (c.serviceMessage) {
        const nlohmann::json body = {{"email", test::kDemoEmail}, {"password", c.password}};
        const auto direct = s_sim->client()->Post("/api/v1/Users/login", body.dump(), "application/json");
        ASSERT_TRUE(direct);
        // With false as the last argument a malformed body gives a discarded value and no
        // exception; is_object() is then false and the assertion reports it.
        const auto answer = nlohmann::json::parse(direct->body, nullptr, false);
        // The default is true, so a reply without "success" fails the assertion and is not
        // mistaken for a refusal.
        ASSERT_TRUE(answer.is_object() && answer.value("success", true) == false);
        expected = QString::fromStdString(answer.value("errorMessage", std::string()));
        ASSERT_FALSE(expected.isEmpty());
    }
    // Tests the first character, which is the terminating zero for an empty text, so a case
    // without a fault skips the injection.
    if (*c.fault) {
        ASSERT_TRUE(injectLoginFault(c.fault));
    }

    fill(demoEmail(), QString::fromLatin1(c.password), true);
    ASSERT_TRUE(runLogin());
    EXPECT_EQ(snackText(), expected);
    EXPECT_FALSE(LoadingIndicatorDialog::instance().isDisplayed());
    // The box was ticked, so this also shows that a failed login does not save the choice or the
    // address.
    EXPECT_EQ(storeSnapshot(), emptySnapshot());
    EXPECT_TRUE(AppConstants::userFirstName.isEmpty());
    // Stops the test here if the page is gone, because the checks below use the pointer.
    ASSERT_FALSE(m_page.isNull());
    EXPECT_EQ(m_navigator->currentPage(), m_page.data());
    EXPECT_EQ(m_page->emailField()->text(), demoEmail());
    EXPECT_EQ(m_page->passwordField()->text(), QString::fromLatin1(c.password));
    EXPECT_TRUE(m_page->rememberMeBox()->isChecked());
}

// The last argument turns the case name into the test name, so names must be unique and consist of
// letters, digits or underscores. Only the wrong password brings a message from the service; the
// dropped connection, the 500 status and the malformed bodies all end in the client's own text.
INSTANTIATE_TEST_SUITE_P(
    Answers, SimLoginFailureTest,
    ::testing::Values(SimFailureCase{"WrongPassword", "", "wrong-password", true},
                      SimFailureCase{"ConnectionDropped", "drop", test::kDemoPassword, false},
                      SimFailureCase{"ServerError", "status:500", test::kDemoPassword, false},
                      SimFailureCase{"NotAnObject", "malformed:string", test::kDemoPassword, false},
                      SimFailureCase{"EmptyBody", "malformed:empty", test::kDemoPassword, false},
                      SimFailureCase{"WrongTypes", "malformed:types", test::kDemoPassword, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- answers of a fixed shape ---------------------------------------------------------------------

constexpr auto kEmail = "user@example.com";
constexpr auto kPassword = "secret-1";

// One fixed reply and its full effect. A message and saved credentials are independent: a reply
// may report success and still end in the failure text because the user record is incomplete.
struct AnswerCase {
    const char* name;
    const char* answer;
    // The message shown; nothing when the login reaches the home screen.
    std::optional<QString> message;
    // Whether "RememberMe" "1" and the credentials are saved (the first steps after success).
    bool credentialsSaved;
    // The other keys afterwards.
    std::map<QString, QString> stored;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class LoginAnswerTest : public LoginPageTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(LoginAnswerTest, ShowsAndStoresWhatTheAnswerAllows) {
    const auto& c = GetParam();
    answerLogin(c.answer);
    fill(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword), true);
    ASSERT_TRUE(runLogin());
    // Exactly one, so a refused or unusable answer does not lead to a second attempt.
    EXPECT_EQ(loginRequests(), 1);
    EXPECT_FALSE(LoadingIndicatorDialog::instance().isDisplayed());

    // The expectation is built in layers: all keys absent, then the credentials, then the case's
    // own keys. For UserRecordAbsent that gives "1", address and password, empty texts for token
    // and id, and no value for both names and the photo.
    auto expected = emptySnapshot();
    if (c.credentialsSaved) {
        expected[StoreKeys::rememberMe] = QStringLiteral("1");
        expected[StoreKeys::userEmail] = QString::fromLatin1(kEmail);
        // Can be compared directly because encrypting the same text with the same key gives the
        // same stored form; a random part in it would break this check.
        expected[StoreKeys::userPassword] = CryptoHelper::encryptToStoredForm(QString::fromLatin1(kPassword));
    }
    for (const auto& [key, value] : c.stored)
        expected[key] = value;
    EXPECT_EQ(storeSnapshot(), expected);

    // Presence decides, not content: an empty QString still means "stays on the page with an empty
    // message", while nullopt means "reaches the home page".
    if (c.message) {
        EXPECT_EQ(snackText(), *c.message);
        EXPECT_EQ(m_navigator->currentPage(), m_page.data());
        EXPECT_TRUE(AppConstants::userFirstName.isEmpty());
        // Empty even in the cases that saved the credentials: the address is then in the store,
        // but no session has begun.
        EXPECT_TRUE(AppConstants::userEmail.isEmpty());
    } else {
        EXPECT_TRUE(onHomePage());
        // The names, address and photo are the same for each successful case, so a new one has to
        // answer with this user.
        EXPECT_EQ(AppConstants::userFirstName, QStringLiteral("Ada"));
        EXPECT_EQ(AppConstants::userLastName, QStringLiteral("Lovelace"));
        EXPECT_EQ(AppConstants::userEmail, QString::fromLatin1(kEmail));
        EXPECT_EQ(AppConstants::userProfilePhotoUrl, QStringLiteral("http://h/ada.jpg"));
    }
}

// What a complete user record leaves in the store besides the credentials. The incomplete records
// are described as differences from it.
const std::map<QString, QString> kFullUser = {
    {StoreKeys::userToken, QStringLiteral("tok")},
    {StoreKeys::userId, QStringLiteral("42")},
    {StoreKeys::userFirstName, QStringLiteral("Ada")},
    {StoreKeys::userLastName, QStringLiteral("Lovelace")},
    {StoreKeys::userProfilePhotoUrl, QStringLiteral("http://h/ada.jpg")},
};

// The two lists mean different things: a change to QString() expects an empty text in the store,
// while an absent key expects no value. For LastNameAbsent, token, id, first name and photo remain
// and the last name is erased. Removal comes second, so a key named in both lists ends up absent.
std::map<QString, QString> fullUserWith(std::initializer_list<std::pair<const QString, QString>> changes,
                                        std::initializer_list<QString> absent = {}) {
    auto stored = kFullUser;
    for (const auto& [key, value] : changes)
        stored[key] = value;
    for (const auto& key : absent)
        stored.erase(key);
    return stored;
}

// The cases show the order of the work: credentials are saved once "success" is true, then the
// parts of the record that exist, and the login may still fail after that. A missing last name, id
// or photo ends in the failure text, whereas a missing token is stored as an empty text and the
// home page opens.
INSTANTIATE_TEST_SUITE_P(
    Answers, LoginAnswerTest,
    ::testing::Values(
        AnswerCase{"RefusedWithoutErrorMessage", R"({"success":false,"message":null})", QString(), false, {}},
        AnswerCase{"RefusedWithErrorMessage",
                   R"({"success":false,"errorMessage":"Account locked"})",
                   QStringLiteral("Account locked"),
                   false,
                   {}},
        // A success status without "success" is not taken for a sign-in.
        AnswerCase{"SuccessMemberAbsent",
                   R"({"message":"ok","model":{"userId":"42","firstName":"Ada","lastName":"Lovelace",
                       "token":"tok","userProfilPhotoPath":"http://h/ada.jpg"}})",
                   englishLoginFailed(),
                   false,
                   {}},
        AnswerCase{"UserRecordAbsent",
                   R"({"success":true})",
                   englishLoginFailed(),
                   true,
                   {{StoreKeys::userToken, QString()}, {StoreKeys::userId, QString()}}},
        AnswerCase{"UserRecordNull",
                   R"({"success":true,"model":null})",
                   englishLoginFailed(),
                   true,
                   {{StoreKeys::userToken, QString()}, {StoreKeys::userId, QString()}}},
        AnswerCase{"LastNameAbsent",
                   R"({"success":true,"model":{"userId":"42","firstName":"Ada","token":"tok",
                       "userProfilPhotoPath":"http://h/ada.jpg"}})",
                   englishLoginFailed(), true, fullUserWith({}, {StoreKeys::userLastName})},
        AnswerCase{"UserIdAbsent",
                   R"({"success":true,"model":{"firstName":"Ada","lastName":"Lovelace","token":"tok",
                       "userProfilPhotoPath":"http://h/ada.jpg"}})",
                   englishLoginFailed(), true, fullUserWith({{StoreKeys::userId, QString()}})},
        AnswerCase{"PhotoAbsent",
                   R"({"success":true,"model":{"userId":"42","firstName":"Ada","lastName":"Lovelace",
                       "token":"tok"}})",
                   englishLoginFailed(), true, fullUserWith({}, {StoreKeys::userProfilePhotoUrl})},
        AnswerCase{"TokenAbsent",
                   R"({"success":true,"model":{"userId":"42","firstName":"Ada","lastName":"Lovelace",
                       "userProfilPhotoPath":"http://h/ada.jpg"}})",
                   std::nullopt, true, fullUserWith({{StoreKeys::userToken, QString()}})},
        AnswerCase{"Complete",
                   R"({"success":true,"message":"welcome","model":{"userId":"42","firstName":"Ada",
                       "lastName":"Lovelace","token":"tok","userProfilPhotoPath":"http://h/ada.jpg"}})",
                   std::nullopt, true, kFullUser}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the pre-fill ---------------------------------------------------------------------------------

struct PrefillCase {
    const char* name;
    // nullopt leaves the key out of the store; an empty QString is passed to saveValue().
    std::optional<QString> rememberMe;
    std::optional<QString> email;
    // May be true only in a case that has an address, because the test then dereferences it.
    bool filled;
};

void PrintTo(const PrefillCase& c, std::ostream* os) {
    *os << c.name;
}

class LoginPrefillTest : public LoginPageTest, public ::testing::WithParamInterface<PrefillCase> {};

TEST_P(LoginPrefillTest, FillsTheAddressOnlyWhenItWasRemembered) {
    const auto& c = GetParam();
    if (c.rememberMe)
        SecureStorageHelper::saveValue(StoreKeys::rememberMe, c.rememberMe);
    if (c.email)
        SecureStorageHelper::saveValue(StoreKeys::userEmail, c.email);
    // Saved in every case, so the empty password field below shows that a stored password is not
    // offered even when there is one.
    SecureStorageHelper::saveValue(StoreKeys::userPassword,
                                   CryptoHelper::encryptToStoredForm(QStringLiteral("pw123")));
    // The page opened by SetUp saw an empty store; the values count only for a page created after
    // they are saved.
    openLoginPage();
    EXPECT_EQ(m_page->emailField()->text(), c.filled ? *c.email : QString());
    EXPECT_EQ(m_page->rememberMeBox()->isChecked(), c.filled);
    EXPECT_TRUE(m_page->passwordField()->text().isEmpty());
    EXPECT_FALSE(m_page->state()->passwordVisible());
}

// The address is filled in, and the box ticked, for "1" together with a non-empty address. With
// "1" alone the box stays clear as well.
INSTANTIATE_TEST_SUITE_P(
    Store, LoginPrefillTest,
    ::testing::Values(PrefillCase{"Remembered", QStringLiteral("1"), QStringLiteral("a@b.com"), true},
                      PrefillCase{"NotRemembered", QStringLiteral("0"), QStringLiteral("a@b.com"), false},
                      PrefillCase{"ChoiceAbsent", std::nullopt, QStringLiteral("a@b.com"), false},
                      PrefillCase{"ChoiceEmpty", QString(), QStringLiteral("a@b.com"), false},
                      PrefillCase{"AddressAbsent", QStringLiteral("1"), std::nullopt, false},
                      PrefillCase{"AddressEmpty", QStringLiteral("1"), QString(), false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the widgets ----------------------------------------------------------------------------------

TEST_F(LoginPageTest, ValidationTextsAppearOnlyWhenLoginIsPressed) {
    // A refusal keeps the login page open after the valid attempt; a success would replace it, and
    // the later steps still need it.
    answerLogin(R"({"success":false,"errorMessage":"refused"})");
    ASSERT_TRUE(activate());
    QTest::keyClicks(m_page->emailField(), QStringLiteral("user@example"));
    QTest::keyClicks(m_page->passwordField(), QStringLiteral("abc"));
    EXPECT_TRUE(m_page->emailErrorLabel()->isHidden());
    EXPECT_TRUE(m_page->passwordErrorLabel()->isHidden());

    QTest::mouseClick(m_page->loginButton(), Qt::LeftButton);
    // isVisible() also requires the page around the label to be shown, while isHidden() asks about
    // the label itself.
    EXPECT_TRUE(m_page->emailErrorLabel()->isVisible());
    EXPECT_EQ(m_page->emailErrorLabel()->text(), QStringLiteral("Please enter a valid email address."));
    EXPECT_TRUE(m_page->passwordErrorLabel()->isVisible());
    EXPECT_EQ(m_page->passwordErrorLabel()->text(), QStringLiteral("At least 5 characters must be entered."));

    // Typing does not validate: the texts stay until the next press.
    QTest::keyClicks(m_page->emailField(), QStringLiteral(".com trailing"));
    QTest::keyClicks(m_page->passwordField(), QStringLiteral("de "));
    EXPECT_TRUE(m_page->emailErrorLabel()->isVisible());
    EXPECT_TRUE(m_page->passwordErrorLabel()->isVisible());
    EXPECT_EQ(loginRequests(), 0);

    QTest::mouseClick(m_page->loginButton(), Qt::LeftButton);
    EXPECT_TRUE(m_page->emailErrorLabel()->isHidden());
    EXPECT_TRUE(m_page->passwordErrorLabel()->isHidden());
    // Both conditions are needed: the server counts the request before the client has handled the
    // answer, and the message is read after the loading indicator has closed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return loginRequests() == 1 && !LoadingIndicatorDialog::instance().isDisplayed(); },
        kTimeoutMs));
    EXPECT_EQ(snackText(), QStringLiteral("refused"));
    // Both texts are sent exactly as typed.
    const auto body = nlohmann::json::parse(lastLoginBody(), nullptr, false);
    EXPECT_EQ(body.value("email", std::string()), "user@example.com trailing");
    EXPECT_EQ(body.value("password", std::string()), "abcde ");

    // Clears the fields by key events, as a user would, and so leads to the third pair of texts,
    // those for empty input.
    for (QLineEdit* field : {m_page->emailField(), m_page->passwordField()}) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    QTest::mouseClick(m_page->loginButton(), Qt::LeftButton);
    EXPECT_EQ(m_page->emailErrorLabel()->text(), QStringLiteral("Cannot left empty"));
    EXPECT_EQ(m_page->passwordErrorLabel()->text(), QStringLiteral("Cannot left empty"));
    // Still the one request from before, so the press with empty fields sent nothing.
    EXPECT_EQ(loginRequests(), 1);

    // A change of language re-applies every text, the shown errors included.
    LocalizationScope::instance().setLocale(QLocale(QLocale::Turkish));
    EXPECT_EQ(m_page->emailErrorLabel()->text(), QStringLiteral("Boş bırakılamaz"));
    EXPECT_EQ(m_page->emailField()->placeholderText(), QStringLiteral("Email Adresiniz"));
    EXPECT_EQ(m_page->passwordField()->placeholderText(), QStringLiteral("Şifrenizi giriniz"));
    EXPECT_EQ(m_page->rememberMeBox()->text(), QStringLiteral("Beni Hatırla"));
    EXPECT_EQ(m_page->loginButton()->text(), QStringLiteral("Giriş"));
}

TEST_F(LoginPageTest, EnterMovesFromTheAddressToThePasswordAndNoFurther) {
    answerLogin(R"({"success":false,"errorMessage":"refused"})");
    ASSERT_TRUE(activate());
    m_page->emailField()->setFocus();
    QTest::keyClicks(m_page->emailField(), QString::fromLatin1(kEmail));
    QTest::keyClick(m_page->emailField(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), m_page->passwordField());

    QTest::keyClicks(m_page->passwordField(), QString::fromLatin1(kPassword));
    QTest::keyClick(m_page->passwordField(), Qt::Key_Return);
    QTest::keyClick(m_page->passwordField(), Qt::Key_Enter);
    // Gives a login started by the key presses the chance to show its indicator, so that the
    // checks after it mean something.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), m_page->passwordField());
    EXPECT_FALSE(LoadingIndicatorDialog::instance().isDisplayed());
    EXPECT_TRUE(m_page->emailErrorLabel()->isHidden());

    // The same form sent with the button does reach the service.
    QTest::mouseClick(m_page->loginButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return loginRequests() == 1 && !LoadingIndicatorDialog::instance().isDisplayed(); },
        kTimeoutMs));
    // The button accounts for the single request; had Return or Enter sent one too, the count
    // would be higher.
    EXPECT_EQ(loginRequests(), 1);
}

// On the focused Login button Return and Enter press it as Space does; each press is one request.
TEST_F(LoginPageTest, ReturnEnterAndSpaceOnTheFocusedLoginButtonSend) {
    answerLogin(R"({"success":false,"errorMessage":"refused"})");
    ASSERT_TRUE(activate());
    QTest::keyClicks(m_page->emailField(), QString::fromLatin1(kEmail));
    QTest::keyClicks(m_page->passwordField(), QString::fromLatin1(kPassword));
    int sent = 0;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(QTest::toString(key));
        // Set again in each round, because the login in between may have moved the focus.
        m_page->loginButton()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(m_page->loginButton()->hasFocus());
        QTest::keyClick(m_page->loginButton(), key);
        ++sent;
        // Each login has to finish before the next key, so that the count can be tied to the key
        // just pressed: 1 after Return, 2 after Enter, 3 after Space.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return loginRequests() == sent && !LoadingIndicatorDialog::instance().isDisplayed(); },
            kTimeoutMs));
    }
    EXPECT_EQ(snackText(), QStringLiteral("refused"));
}

TEST_F(LoginPageTest, ControlsToggleAndFollowTheTabOrder) {
    ASSERT_TRUE(activate());
    EXPECT_EQ(m_page->passwordField()->echoMode(), QLineEdit::Password);
    // The button publishes the name of its picture as a property, so the test can compare it
    // without looking at pixels. The open eye goes with the hidden password, the crossed one with
    // the readable password.
    EXPECT_EQ(m_page->eyeButton()->property("glyph").toString(), QStringLiteral("openEye"));
    QTest::mouseClick(m_page->eyeButton(), Qt::LeftButton);
    EXPECT_TRUE(m_page->state()->passwordVisible());
    EXPECT_EQ(m_page->passwordField()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(m_page->eyeButton()->property("glyph").toString(), QStringLiteral("crossedEye"));
    QTest::mouseClick(m_page->eyeButton(), Qt::LeftButton);
    EXPECT_EQ(m_page->passwordField()->echoMode(), QLineEdit::Password);

    // The label and the box both toggle "Remember Me".
    QCheckBox* box = m_page->rememberMeBox();
    // Aims at the middle of the text: with a text 80 pixels wide and an indicator of 20 the point
    // is 40 + 20 + 12 = 72. The second click, at x = 6, falls on the box itself.
    const int labelX = box->fontMetrics().horizontalAdvance(box->text()) / 2 + box->iconSize().width() + 12;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(labelX, box->height() / 2));
    EXPECT_TRUE(m_page->state()->rememberMe());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_FALSE(m_page->state()->rememberMe());

    m_page->emailField()->setFocus();
    const std::vector<QWidget*> order = {m_page->passwordField(), m_page->eyeButton(),
                                         m_page->rememberMeBox(), m_page->loginButton()};
    for (QWidget* next : order) {
        // Sent to whatever has the focus, as a real key would be, so each step starts from where
        // the previous one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
    }
}

TEST_F(LoginPageTest, CardIsCentredAtMost350WideAndScrollsWhenLow) {
    QCoreApplication::processEvents();
    // The card's own position is relative to its parent, so it is mapped to the page before the
    // centres are compared.
    const QRect card(m_page->card()->mapTo(m_page, QPoint(0, 0)), m_page->card()->size());
    EXPECT_LE(card.width(), LoginPage::maximumCardWidth);
    EXPECT_GE(card.width(), LoginPage::maximumCardWidth - 20);
    // The tolerance absorbs integer rounding. A card 350 wide on a page of 1280 spans 465 to 814,
    // and QRect gives 639 as its centre, one less than 640.
    EXPECT_NEAR(card.center().x(), m_page->width() / 2, 2);
    EXPECT_NEAR(card.center().y(), m_page->height() / 2, 2);
    EXPECT_EQ(m_page->scrollArea()->verticalScrollBar()->maximum(), 0);
    // The button spans the card's content.
    EXPECT_GE(m_page->loginButton()->width(), m_page->emailField()->width());

    // Too low for the card, so the scroll bar gets a range. The new layout arrives with later
    // events, hence the wait.
    m_navigator->resize(1280, 200);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m_page->scrollArea()->verticalScrollBar()->maximum() > 0; }, 5000));
}

TEST_F(LoginPageTest, WithoutNetworkNothingIsSent) {
    // The helper holds a pointer to this object, so the change takes effect for the page that is
    // already open.
    m_reachability.reachable = false;
    fill(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword), true);
    QTest::mouseClick(m_page->loginButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(LoadingIndicatorDialog::instance().isDisplayed());
    bool networkDialogShown = false;
    // Visibility is checked too, since a dialog that exists but is hidden would not tell the user
    // anything.
    for (auto* widget : QApplication::allWidgets())
        networkDialogShown |= qobject_cast<NetworkErrorDialog*>(widget) && widget->isVisible();
    EXPECT_TRUE(networkDialogShown);
    EXPECT_EQ(loginRequests(), 0);
    // Nothing is stored although "Remember Me" was set, so the network check comes before any
    // saving.
    EXPECT_EQ(storeSnapshot(), emptySnapshot());
    EXPECT_EQ(m_navigator->currentPage(), m_page.data());
}

} // namespace
} // namespace merova
