/*
 * Checks the two steps that decide the interface language. The first suite turns a stored choice
 * and a platform locale name into a language code, passes the matching locale to
 * LocalizationScope, then reads back the global code and the wording of the active table. The
 * second suite calls resolveLocale directly and watches the code it leaves behind. Both work on
 * global state in AppConstants, so each fixture resets it and no row starts from the language of
 * the row before.
 */
#include "languages/languages.h"
#include "languages/locale_constant.h"
#include "languages/locale_resolution.h"
#include "languages/localization_scope.h"
#include "utilities/app_constants.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace merova {
namespace {

struct StartCase {
    std::optional<QString> stored;
    QString platform;
    QString initialCode;
    // The language code and table in force once the locale has been resolved.
    QString finalCode;
};

// Prints a missing value as the bare word absent and a stored one in quotes, so a failing row with
// an empty stored text reads differently from a row with nothing stored.
void PrintTo(const StartCase& c, std::ostream* out) {
    *out << "stored=" << (c.stored ? '"' + c.stored->toStdString() + '"' : std::string("absent"))
         << " platform=" << c.platform.toStdString();
}

class LocaleAtStart : public ::testing::TestWithParam<StartCase> {
protected:
    // Resets before the body as well as after it, because tests outside this fixture may have left
    // a language set.
    void SetUp() override {
        AppConstants::resetForTests();
    }
    void TearDown() override {
        AppConstants::resetForTests();
    }
};

TEST_P(LocaleAtStart, StoredChoiceWinsElsePlatformLanguageWhenSupportedElseEnglish) {
    const StartCase& c = GetParam();
    const QString code = initialLanguageCode(c.stored, c.platform);
    EXPECT_EQ(code, c.initialCode);

    // The code goes through localeFor and setLocale even when it is unsupported. For stored "de"
    // on "tr_TR" the code is "de" up to this point, and languageCode reads "en" afterwards.
    LocalizationScope::instance().setLocale(locale_constant::localeFor(code));
    EXPECT_EQ(AppConstants::languageCode, c.finalCode);
    // The wording is checked apart from the code, since a changed code with the old table still in
    // place would otherwise pass.
    EXPECT_EQ(Languages::of().rememberMe(),
              c.finalCode == u"tr" ? QStringLiteral("Beni Hatırla") : QStringLiteral("Remember Me"));
}

StartCase row(std::optional<QString> stored, const char* platform, const char* initial, const char* final) {
    return {std::move(stored), QString::fromLatin1(platform), QString::fromLatin1(initial),
            QString::fromLatin1(final)};
}

INSTANTIATE_TEST_SUITE_P(
    StoredByPlatform, LocaleAtStart,
    ::testing::Values(
        row(QStringLiteral("tr"), "tr_TR", "tr", "tr"), row(QStringLiteral("tr"), "de_DE", "tr", "tr"),
        row(QStringLiteral("tr"), "en_US", "tr", "tr"), row(QStringLiteral("en"), "tr_TR", "en", "en"),
        row(QStringLiteral("en"), "de_DE", "en", "en"), row(QStringLiteral("en"), "en_US", "en", "en"),
        // An empty stored text counts as nothing stored.
        row(QString(), "tr_TR", "tr", "tr"), row(QString(), "de_DE", "en", "en"),
        row(QString(), "en_US", "en", "en"), row(std::nullopt, "tr_TR", "tr", "tr"),
        row(std::nullopt, "de_DE", "en", "en"), row(std::nullopt, "en_US", "en", "en"),
        // An unsupported stored code is kept as the choice but resolves to English.
        row(QStringLiteral("de"), "tr_TR", "de", "en"), row(QStringLiteral("de"), "de_DE", "de", "en"),
        row(QStringLiteral("de"), "en_US", "de", "en"),
        // Platform names shorter than a language code, or in another form.
        row(std::nullopt, "", "en", "en"), row(std::nullopt, "t", "en", "en"),
        row(std::nullopt, "tr-TR", "tr", "tr"), row(std::nullopt, "tr", "tr", "tr")));

struct ResolutionCase {
    std::optional<QLocale> requested;
    QLocale::Language expected;
    QString expectedCode;
};

class LocaleResolution : public ::testing::TestWithParam<ResolutionCase> {
protected:
    // No reset is needed beforehand, because the test body sets its own starting code.
    void TearDown() override { AppConstants::resetForTests(); }
};

TEST_P(LocaleResolution, FirstSupportedLocaleOfTheSameLanguageElseEnglish) {
    const ResolutionCase& c = GetParam();
    // No row expects "xx", so the check on the code below passes only if resolveLocale writes
    // languageCode itself, in the English fallback too.
    AppConstants::languageCode = QStringLiteral("xx");
    const QLocale resolved = resolveLocale(c.requested);
    EXPECT_EQ(resolved.language(), c.expected);
    EXPECT_EQ(AppConstants::languageCode, c.expectedCode);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, LocaleResolution,
    ::testing::Values(
        ResolutionCase{std::nullopt, QLocale::English, QStringLiteral("en")},
        ResolutionCase{QLocale(QStringLiteral("tr")), QLocale::Turkish, QStringLiteral("tr")},
        ResolutionCase{QLocale(QStringLiteral("tr_TR")), QLocale::Turkish, QStringLiteral("tr")},
        ResolutionCase{QLocale(QStringLiteral("tr_CY")), QLocale::Turkish, QStringLiteral("tr")},
        ResolutionCase{QLocale(QStringLiteral("en")), QLocale::English, QStringLiteral("en")},
        ResolutionCase{QLocale(QStringLiteral("en_GB")), QLocale::English, QStringLiteral("en")},
        ResolutionCase{QLocale(QStringLiteral("de_DE")), QLocale::English, QStringLiteral("en")},
        // Deprecated subtags are compared in their current form: "iw" is Hebrew.
        ResolutionCase{QLocale(QStringLiteral("iw")), QLocale::English, QStringLiteral("en")},
        ResolutionCase{QLocale(QLocale::C), QLocale::English, QStringLiteral("en")}));

} // namespace
} // namespace merova
