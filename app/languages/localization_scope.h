#pragma once

#include "languages/languages.h"
#include "utilities/app_localizations_delegate.h"

#include <QLocale>
#include <QObject>
#include <QTranslator>

#include <memory>

namespace merova {

// The holder of the user interface's locale and its text table. The root hands it
// every locale it decides on; screens read the table through Languages::of and rebuild on
// localeChanged().
class LocalizationScope final : public QObject {
    Q_OBJECT
public:
    // Starts in English. The application context owns the one scope of a run.
    LocalizationScope();
    // The scope of the application context in force.
    static LocalizationScope& instance();

    // Resolves the locale, loads its table when the resolved language changed, installs Qt's own
    // translations for Turkish, and emits localeChanged() (also when nothing changed: the root
    // rebuilds on every locale it sets).
    void setLocale(const QLocale& requested);

    // The folder shipped beside the application with Qt's own catalogues; when it lacks one, Qt's
    // installation is asked. Takes effect at the next language change.
    void setQtTranslationsFolder(const QString& folder) { m_qtTranslationsFolder = folder; }
    // The catalogue file of Qt's texts in force, empty in English.
    QString qtTranslationsFile() const { return m_qtTranslator ? m_qtTranslator->filePath() : QString(); }

    const Languages& table() const { return *m_table; }
    // The resolved locale: Turkish or English.
    QLocale locale() const { return m_locale; }

signals:
    void localeChanged();

private:
    void applyQtTranslations();

    AppLocalizationsDelegate m_delegate;
    QLocale m_locale;
    std::unique_ptr<Languages> m_table;
    // Built-in controls and dialogs (standard buttons, for example) read Qt's own catalogue.
    std::unique_ptr<QTranslator> m_qtTranslator;
    QString m_qtTranslationsFolder;
};

} // namespace merova
