/*
 * Turns a language code into a locale and carries a language change through: the code goes into
 * AppConstants, then into storage, and the resulting locale goes last to the root.
 */
#include "languages/locale_constant.h"

#include "helpers/secure_storage_helper.h"
#include "languages/locale_root.h"
#include "utilities/app_constants.h"

namespace merova::locale_constant {

QLocale localeFor(const QString& code) {
    return QLocale(code.isEmpty() ? QStringLiteral("en") : code);
}

QLocale getLocale() {
    return localeFor(SecureStorageHelper::getValue(StoreKeys::selectedLanguageCode).value_or(QString()));
}

QLocale setLocale(const QString& code) {
    AppConstants::languageCode = code;
    // Stored as given, without a check against the supported codes.
    SecureStorageHelper::saveValue(StoreKeys::selectedLanguageCode, code);
    return localeFor(code);
}

void changeLanguage(const QObject* context, const QString& code) {
    const QLocale locale = setLocale(code);
    if (LocaleRoot* root = LocaleRoot::find(context)) {
        root->setLocale(locale);
    }
}

} // namespace merova::locale_constant
