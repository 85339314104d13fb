// The login state without widgets: what it asks of its screen for each answer of a login service
// on 127.0.0.1, and what it keeps.

#include "state_test_support.h"

#include "state/account/login_page_state.h"

#include "support/await_task.h"
#include "support/held_answer.h"

#include <memory>
#include <optional>
#include <ostream>

namespace merova {
namespace {

// One constant for registering the answer and for counting the requests, so both use the same key.
constexpr auto kLoginRoute = "POST /api/v1/Users/login";
const QString kLoginFailed = QStringLiteral("Login failed, please check the information you entered.");
const QString kEmail = QStringLiteral("ada@example.com");
const QString kPassword = QStringLiteral("analytical-engine");
constexpr auto kCompleteUser = R"({"success":true,"model":{"userId":"42","firstName":"Ada",
    "lastName":"Lovelace","token":"tok","userProfilPhotoPath":"http://h/ada.jpg"}})";

// One answer of the service together with what the login may do with it: the number of requests
// sent, the intents in their order and the token left in the storage.
struct LoginCase {
    const char* name;
    QString email;
    bool network;
    test::CannedAnswer answer;
    int requests;
    QStringList intents;
    // std::nullopt means that nothing was stored, while an empty QString means that an empty value
    // was. UserRecordNull expects the second, the other failures the first.
    std::optional<QString> token; // the stored token afterwards
};

void PrintTo(const LoginCase& c, std::ostream* os) {
    *os << c.name;
}

// Must stay below kLoginFailed: objects at namespace scope are initialised in the order of their
// definition within a source file, and this one reads that text.
const QStringList kFailed = {"busy on", "busy off", "message: " + kLoginFailed};

class LoginStateTest : public test::StateTest, public ::testing::WithParamInterface<LoginCase> {};

// Fills in the form, presses login once and compares the log, the request count, the stored token
// and the form with the case.
TEST_P(LoginStateTest, AsksItsScreenForWhatTheAnswerAllows) {
    const LoginCase& c = GetParam();
    // Set up even for the cases that send nothing, so a count of 0 shows that the state held the
    // request back, not that the server had no answer.
    m_server.answer(kLoginRoute, c.answer);
    m_reachability.reachable = c.network;
    LoginPageState state(connectivity());
    state.setEmail(c.email);
    state.setPassword(kPassword);
    state.setRememberMe(true);
    // Attached after the form is filled in, so the entries come from the login alone.
    test::IntentLog log(state);

    ASSERT_TRUE(test::awaitTask(state.login()));

    EXPECT_EQ(log.entries(), c.intents);
    EXPECT_EQ(static_cast<int>(m_server.requests(kLoginRoute).size()), c.requests);
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::userToken), c.token);
    // The form keeps what was typed, whatever the answer.
    EXPECT_EQ(state.email(), c.email);
    EXPECT_EQ(state.password(), kPassword);
}

// A refusal shows the service's own message, even when that is empty. An answer without a success
// member counts as failed although it carries a token, and shows the general message, as do a null
// user record, an HTTP error and a body that is no JSON.
INSTANTIATE_TEST_SUITE_P(
    Answers, LoginStateTest,
    ::testing::Values(
        LoginCase{"Complete",
                  kEmail,
                  true,
                  {200, kCompleteUser},
                  1,
                  {"busy on", "busy off", "go home replacing"},
                  QStringLiteral("tok")},
        LoginCase{"RefusedWithErrorMessage",
                  kEmail,
                  true,
                  {200, R"({"success":false,"errorMessage":"Account locked"})"},
                  1,
                  {"busy on", "busy off", "message: Account locked"},
                  std::nullopt},
        LoginCase{"RefusedWithoutErrorMessage",
                  kEmail,
                  true,
                  {200, R"({"success":false})"},
                  1,
                  {"busy on", "busy off", "message: "},
                  std::nullopt},
        LoginCase{"SuccessMemberAbsent",
                  kEmail,
                  true,
                  {200, R"({"model":{"userId":"42","token":"tok"}})"},
                  1,
                  kFailed,
                  std::nullopt},
        LoginCase{
            "UserRecordNull", kEmail, true, {200, R"({"success":true,"model":null})"}, 1, kFailed, QString()},
        LoginCase{"ServerError", kEmail, true, {500, "{}"}, 1, kFailed, std::nullopt},
        LoginCase{"NotJson", kEmail, true, {200, "<html>"}, 1, kFailed, std::nullopt},
        // Neither a bad form nor a missing network reaches the service or the progress dialog.
        LoginCase{"InvalidAddress", QStringLiteral("ada"), true, {200, kCompleteUser}, 0, {}, std::nullopt},
        LoginCase{"NoNetwork", kEmail, false, {200, kCompleteUser}, 0, {"network missing"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

using LoginFormTest = test::StateTest;

// Counts the change signals: one for the typed address, and one more for the press of login, which
// brings both field errors together. The password was not typed, so it has an error too.
TEST_F(LoginFormTest, ValidationChangesTheStateOnlyWhenLoginIsPressed) {
    LoginPageState state(connectivity());
    test::IntentLog log(state);
    state.setEmail(QStringLiteral("ada"));
    EXPECT_EQ(log.changed.count(), 1);
    EXPECT_FALSE(state.emailError()) << "typing shows no error";
    // The task completes even though the form is invalid; a caller may await it without checking
    // the fields first.
    ASSERT_TRUE(test::awaitTask(state.login()));
    EXPECT_EQ(log.changed.count(), 2);
    EXPECT_TRUE(state.emailError());
    EXPECT_TRUE(state.passwordError());
}

// The answer held back is a complete, successful one, so a state that still handled it would leave
// a token and a first name behind.
TEST_F(LoginFormTest, DestroyedWhileItsRequestIsPendingAsksNothingMore) {
    test::HeldAnswer held({200, kCompleteUser});
    m_server.on(kLoginRoute, held.handler());
    auto state = std::make_unique<LoginPageState>(connectivity());
    state->setEmail(kEmail);
    state->setPassword(kPassword);
    test::IntentLog log(*state);

    auto task = state->login();
    ASSERT_TRUE(test::waitUntil([&] { return held.arrived(); }, 10000));
    EXPECT_EQ(log.entries(), QStringList{"busy on"});
    // Counted before the state is destroyed, so the comparison at the end covers signals sent by
    // the destruction as well as by the late answer.
    const int changes = log.changed.count();
    // The destructor ends the busy state at once, before the answer arrives; a screen waiting for
    // the answer would show its progress until then.
    state.reset();
    EXPECT_EQ(log.entries(), (QStringList{"busy on", "busy off"})) << "the progress goes with the state";

    held.release();
    EXPECT_TRUE(test::awaitTask(std::move(task), 10000));
    EXPECT_EQ(log.entries(), (QStringList{"busy on", "busy off"}));
    EXPECT_EQ(log.changed.count(), changes);
    // Checks the storage and the global user data separately, as a login writes to both and
    // neither goes away with the state.
    EXPECT_FALSE(SecureStorageHelper::getValue(StoreKeys::userToken).has_value());
    EXPECT_TRUE(AppConstants::userFirstName.isEmpty());
}

} // namespace
} // namespace merova
