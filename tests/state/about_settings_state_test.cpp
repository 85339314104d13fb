// The states of the settings and about screens without widgets: the language choice against the
// real store, the terms text against a service on 127.0.0.1.

#include "state_test_support.h"

#include "state/settings/about_us_page_state.h"
#include "state/settings/settings_page_state.h"
#include "utilities/app_version.h"

#include "support/await_task.h"
#include "support/held_answer.h"

#include <memory>
#include <optional>
#include <ostream>

namespace merova {
namespace {

constexpr auto kTermsRoute = "GET /api/v1/Settings/TermOfUse";

// One row: what the store holds, which language is in force, and what the screen must show after
// its first frame. An empty optional means nothing is stored, which is a different case from a
// stored empty string.
struct StoredLanguageCase {
    std::optional<QString> stored;
    QString inForce;
    QString expectedCode;
    QString expectedEntry;
};

// GoogleTest finds this by argument lookup and prints a failing row in words instead of as raw
// bytes.
void PrintTo(const StoredLanguageCase& c, std::ostream* os) {
    *os << c.inForce.toStdString() << " in force, "
        << (c.stored ? "\"" + c.stored->toStdString() + "\"" : std::string("nothing")) << " stored";
}

class SettingsStateTest : public test::StateTest, public ::testing::WithParamInterface<StoredLanguageCase> {};

TEST_P(SettingsStateTest, OpeningTheSettingsFollowsTheStoredChoiceOrTheLanguageInForce) {
    const auto& c = GetParam();
    AppConstants::languageCode = c.inForce;
    // Without a stored value the key is left unset, so the comparison at the end also proves that
    // opening the screen did not create it.
    if (c.stored)
        SecureStorageHelper::saveValue(StoreKeys::selectedLanguageCode, *c.stored);
    MySettingsPageState state;
    // Until the first frame the screen shows the language in force. With "tr" stored and "en" in
    // force it reads "en" here and "tr" after afterFirstFrame().
    EXPECT_EQ(state.languageChoose().languageCode, c.inForce);
    test::IntentLog log(state);
    state.afterFirstFrame();
    // One change is reported in each row, also where the language stays as it was.
    EXPECT_EQ(log.changed.count(), 1);
    EXPECT_TRUE(log.entries().isEmpty());
    EXPECT_EQ(AppConstants::languageCode, c.expectedCode);
    EXPECT_EQ(state.selectedLanguageCode(), c.expectedCode);
    EXPECT_EQ(state.languageChoose().languageName, c.expectedEntry);
    // Opening the settings stores nothing.
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::selectedLanguageCode), c.stored);
}

// A stored "de" and a stored empty string both end with the language in force, the same result as
// with nothing stored.
INSTANTIATE_TEST_SUITE_P(Table, SettingsStateTest,
                         ::testing::Values(StoredLanguageCase{std::nullopt, "en", "en", "English"},
                                           StoredLanguageCase{std::nullopt, "tr", "tr", "Türkçe"},
                                           StoredLanguageCase{QString("tr"), "en", "tr", "Türkçe"},
                                           StoredLanguageCase{QString("en"), "tr", "en", "English"},
                                           StoredLanguageCase{QString("de"), "en", "en", "English"},
                                           StoredLanguageCase{QString(""), "tr", "tr", "Türkçe"}));

// One answer of the terms route and what must follow from it: the requests sent, the intents
// raised, the text kept and the number of change signals.
struct TermsCase {
    const char* name;
    bool network;
    test::CannedAnswer answer;
    int requests;
    QStringList intents;
    std::optional<QString> text;
    int changes; // the version line's change, then the text's
};

void PrintTo(const TermsCase& c, std::ostream* os) {
    *os << c.name;
}

class AboutStateTest : public test::StateTest, public ::testing::WithParamInterface<TermsCase> {};

TEST_P(AboutStateTest, KeepsTheTextOnlyFromASuccessfulAnswer) {
    const TermsCase& c = GetParam();
    // The answer is set even for the row without a network. Its zero requests therefore show that
    // nothing was sent, not that nobody answered.
    m_server.answer(kTermsRoute, c.answer);
    m_reachability.reachable = c.network;
    MyAboutUsPageState state(connectivity());
    test::IntentLog log(state);

    ASSERT_TRUE(test::awaitTask(state.afterFirstFrame()));

    // The version is known in each row, also when the terms cannot be loaded.
    EXPECT_TRUE(AppVersion::current().has_value());
    EXPECT_EQ(state.kvkkText(), c.text);
    EXPECT_EQ(log.entries(), c.intents);
    // Two changes when a text arrives. The other rows stop at one, because a refused or empty
    // answer leaves nothing new to show.
    EXPECT_EQ(log.changed.count(), c.changes);
    EXPECT_EQ(static_cast<int>(m_server.requests(kTermsRoute).size()), c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AboutStateTest,
    ::testing::Values(
        TermsCase{"Success",
                  true,
                  {200, R"({"success":true,"model":{"key":"k","value":"<p>Metin</p>"}})"},
                  1,
                  {},
                  QStringLiteral("<p>Metin</p>"),
                  2},
        TermsCase{"SuccessFalse",
                  true,
                  {200, R"({"success":false,"model":{"key":"k","value":"<p>x</p>"}})"},
                  1,
                  {},
                  std::nullopt,
                  1},
        TermsCase{"NoValue", true, {200, R"({"success":true,"model":{"key":"k"}})"}, 1, {}, std::nullopt, 1},
        TermsCase{"ServerError", true, {500, "{}"}, 1, {}, std::nullopt, 1},
        TermsCase{"NoNetwork",
                  false,
                  {200, R"({"success":true,"model":{"key":"k","value":"x"}})"},
                  0,
                  {"network missing"},
                  std::nullopt,
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

using AboutPendingTest = test::StateTest;

TEST_F(AboutPendingTest, StateDestroyedWhileItsRequestIsPendingAsksNothingMore) {
    // The server keeps this answer back until release(), which makes the moment of destruction
    // certain.
    test::HeldAnswer held({200, R"({"success":true,"model":{"key":"k","value":"late"}})"});
    m_server.on(kTermsRoute, held.handler());
    auto state = std::make_unique<MyAboutUsPageState>(connectivity());
    test::IntentLog log(*state);

    auto task = state->getKvkkText();
    // The request has to be at the server before the state goes, or the test would not cover a
    // call under way.
    ASSERT_TRUE(test::waitUntil([&] { return held.arrived(); }, 10000));
    state.reset();
    held.release();
    // The coroutine must still run to its end after its state is gone. The text "late" then
    // changes nothing and raises no intent.
    EXPECT_TRUE(test::awaitTask(std::move(task), 10000));
    EXPECT_TRUE(log.entries().isEmpty());
    EXPECT_EQ(log.changed.count(), 0);
}

} // namespace
} // namespace merova
