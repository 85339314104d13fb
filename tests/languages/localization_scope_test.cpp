/*
 * Follows a change of locale through LocalizationScope to its visible effects: the reported
 * locale, the global language code, the active text table, the change signal and Qt's own button
 * texts. The tests switch between Turkish, English and an unsupported language, and one lets an
 * AppContext end to see that its translations go with it. Both the scope and AppConstants are
 * shared state, so the fixture resets AppConstants around each test.
 */
#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "state/app_context.h"
#include "utilities/app_constants.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace merova {
namespace {

// Builds a new box on each call, so the text comes from the translations installed at that moment.
// The ampersand in the expected texts is Qt's mnemonic marker.
QString yesButtonText() {
    const QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No);
    return box.button(QDialogButtonBox::Yes)->text();
}

class LocalizationScopeTest : public ::testing::Test {
protected:
    void SetUp() override { AppConstants::resetForTests(); }
    void TearDown() override { AppConstants::resetForTests(); }
};

TEST_F(LocalizationScopeTest, EnglishBeforeAnyLocaleIsSet) {
    EXPECT_EQ(LocalizationScope::instance().locale().language(), QLocale::English);
    EXPECT_EQ(Languages::of().login(), QStringLiteral("Login"));
    EXPECT_EQ(yesButtonText(), QStringLiteral("&Yes"));
}

TEST_F(LocalizationScopeTest, TurkishLoadsTheTurkishTableAndQtTranslationsEnglishRemovesThem) {
    LocalizationScope& scope = LocalizationScope::instance();
    // The spy counts from its construction, so it has to exist before the first setLocale call for
    // the counts 1 and 2 to match the two switches.
    QSignalSpy changed(&scope, &LocalizationScope::localeChanged);

    scope.setLocale(QLocale(QStringLiteral("tr")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(scope.locale().language(), QLocale::Turkish);
    EXPECT_EQ(AppConstants::languageCode, QStringLiteral("tr"));
    EXPECT_EQ(Languages::of().login(), QStringLiteral("Giriş"));
    EXPECT_EQ(yesButtonText(), QStringLiteral("&Evet"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Hayır"));

    scope.setLocale(QLocale(QStringLiteral("en")));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(scope.locale().language(), QLocale::English);
    EXPECT_EQ(AppConstants::languageCode, QStringLiteral("en"));
    EXPECT_EQ(Languages::of().login(), QStringLiteral("Login"));
    EXPECT_EQ(yesButtonText(), QStringLiteral("&Yes"));
}

TEST_F(LocalizationScopeTest, SameLanguageKeepsItsTableButStillAnnouncesTheLocale) {
    LocalizationScope& scope = LocalizationScope::instance();
    scope.setLocale(QLocale(QStringLiteral("tr")));
    // Keeps the address of the table, not its wording: a second Turkish table would show the same
    // words, and only the address tells the two apart.
    const Languages* tableBefore = &Languages::of();
    // Created after the first switch, so the expected count of 1 belongs to the "tr_TR" call
    // alone.
    QSignalSpy changed(&scope, &LocalizationScope::localeChanged);

    scope.setLocale(QLocale(QStringLiteral("tr_TR")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(&Languages::of(), tableBefore);
    EXPECT_EQ(yesButtonText(), QStringLiteral("&Evet"));
}

TEST_F(LocalizationScopeTest, UnsupportedLanguageFallsBackToEnglish) {
    LocalizationScope& scope = LocalizationScope::instance();
    // Starting from Turkish makes the fallback visible. From English, the checks would also pass
    // if the request for "de" were simply ignored.
    scope.setLocale(QLocale(QStringLiteral("tr")));
    scope.setLocale(QLocale(QStringLiteral("de")));
    EXPECT_EQ(scope.locale().language(), QLocale::English);
    EXPECT_EQ(AppConstants::languageCode, QStringLiteral("en"));
    EXPECT_EQ(Languages::of().login(), QStringLiteral("Login"));
    EXPECT_EQ(yesButtonText(), QStringLiteral("&Yes"));
}

TEST_F(LocalizationScopeTest, AnEndedContextTakesItsQtTranslationsAlong) {
    {
        // The inner block ends the context before the last checks. The assertion inside it proves
        // Turkish was active, so the English texts afterwards are a real change.
        AppContext context;
        LocalizationScope::instance().setLocale(QLocale(QStringLiteral("tr")));
        ASSERT_EQ(yesButtonText(), QStringLiteral("&Evet"));
    }
    EXPECT_EQ(yesButtonText(), QStringLiteral("&Yes"));
    EXPECT_EQ(Languages::of().login(), QStringLiteral("Login"));
}

} // namespace
} // namespace merova
