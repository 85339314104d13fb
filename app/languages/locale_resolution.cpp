/*
 * Chooses the starting language code and narrows a requested locale to a supported one.
 */
#include "languages/locale_resolution.h"

#include "utilities/app_constants.h"

namespace merova {

QString initialLanguageCode(const std::optional<QString>& storedCode, const QString& platformLocaleName) {
    if (storedCode && !storedCode->isEmpty()) {
        return *storedCode;
    }
    // A platform name such as "tr_TR" is cut to "tr" before the lookup.
    const QString platformCode = platformLocaleName.left(2);
    if (AppConstants::supportedLanguageCodes().contains(platformCode)) {
        return platformCode;
    }
    return QStringLiteral("en");
}

QLocale resolveLocale(const std::optional<QLocale>& requested) {
    QLocale resolved(QLocale::English);
    if (requested) {
        for (const QLocale::Language language : AppConstants::supportedLanguages()) {
            if (language == requested->language()) {
                // Built from the language alone, so the requested territory is dropped: en_GB
                // becomes QLocale's default English locale.
                resolved = QLocale(language);
                break;
            }
        }
    }
    AppConstants::languageCode = QLocale::languageToCode(resolved.language());
    return resolved;
}

} // namespace merova
