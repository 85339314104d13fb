/*
 * Answers which locales have texts and hands out the matching table, going by the locale's
 * language alone, so territory and script play no part.
 */
#include "utilities/app_localizations_delegate.h"

#include "languages/language_en.h"
#include "languages/language_tr.h"
#include "utilities/app_constants.h"

namespace merova {

bool AppLocalizationsDelegate::isSupported(const QLocale& locale) const {
    return AppConstants::supportedLanguages().contains(locale.language());
}

// The caller owns the new table. A locale that isSupported() refuses still gets English, so the
// result is never null.
std::unique_ptr<Languages> AppLocalizationsDelegate::load(const QLocale& locale) const {
    if (locale.language() == QLocale::Turkish) {
        return std::make_unique<LanguageTr>();
    }
    return std::make_unique<LanguageEn>();
}

bool AppLocalizationsDelegate::shouldReload(const AppLocalizationsDelegate&) const {
    return false;
}

} // namespace merova
