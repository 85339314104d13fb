#include "state/settings/settings_page_state.h"

#include "helpers/secure_storage_helper.h"
#include "languages/locale_constant.h"
#include "utilities/app_constants.h"

#include <QLoggingCategory>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcSettings, "merova.settings", QtWarningMsg)

} // namespace

const LanguageListDataModel& MySettingsPageState::entryFor(const QString& code) {
    const auto& list = AppConstants::languageDataList();
    for (const auto& entry : list) {
        if (entry.languageCode == code)
            return entry;
    }
    return list.front();
}

MySettingsPageState::MySettingsPageState(QObject* parent)
    : ScreenState(Connectivity(), parent), m_languageChoose(entryFor(AppConstants::languageCode)),
      m_selectedLanguageCode(AppConstants::languageCode) {
    qCDebug(lcSettings).noquote() << "language code:" << AppConstants::languageCode;
}

void MySettingsPageState::afterFirstFrame() {
    const auto stored = SecureStorageHelper::getValue(StoreKeys::selectedLanguageCode);
    if (stored && AppConstants::supportedLanguageCodes().contains(*stored)) {
        m_selectedLanguageCode = *stored;
        AppConstants::languageCode = *stored;
    } else {
        m_selectedLanguageCode = AppConstants::languageCode;
    }
    m_languageChoose = entryFor(m_selectedLanguageCode);
    emit changed();
}

void MySettingsPageState::onDropDownItemSelected(const LanguageListDataModel& entry, const QObject* context) {
    m_languageChoose = entry;
    m_selectedLanguageCode = entry.languageCode;
    qCDebug(lcSettings).noquote() << "language chosen:" << entry.languageCode;
    // Applies the code to the requests, stores it and rebuilds every screen in that language.
    locale_constant::changeLanguage(context, entry.languageCode);
    emit changed();
}

} // namespace merova
