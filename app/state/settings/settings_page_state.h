#pragma once

#include "state/screen_state.h"
#include "utilities/language_list_data_model.h"

#include <QString>

namespace merova {

// The language choice of the settings screen.
class MySettingsPageState final : public ScreenState {
    Q_OBJECT
public:
    // Selects the entry of the language in force (the first entry when none matches).
    explicit MySettingsPageState(QObject* parent = nullptr);

    // Reads the stored choice. A stored code of the list becomes the selection and the language
    // code; without a stored choice, or with one the client does not offer, the language in force
    // stays as it is.
    void afterFirstFrame();

    // Selects the entry, stores its code and switches every screen above the context's root to it.
    void onDropDownItemSelected(const LanguageListDataModel& entry, const QObject* context);

    const LanguageListDataModel& languageChoose() const { return m_languageChoose; }
    QString selectedLanguageCode() const { return m_selectedLanguageCode; }

    // The entry of the code; the first entry when the list has none.
    static const LanguageListDataModel& entryFor(const QString& code);

private:
    LanguageListDataModel m_languageChoose;
    QString m_selectedLanguageCode;
};

} // namespace merova
