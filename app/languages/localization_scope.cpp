/*
 * Keeps the text table and Qt's translator in step with the locale. A request first passes through
 * resolveLocale; a different language then reloads the table and swaps the translator, and
 * localeChanged() goes out last, when both are in place.
 */
#include "languages/localization_scope.h"

#include "languages/locale_resolution.h"
#include "state/app_context.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcLocalization, "merova.localization", QtWarningMsg)

} // namespace

LocalizationScope& LocalizationScope::instance() {
    return AppContext::instance().localization();
}

// Relies on the declaration order in the header: delegate and locale must exist before the table
// is loaded from them.
LocalizationScope::LocalizationScope() : m_locale(QLocale::English), m_table(m_delegate.load(m_locale)) {}

void LocalizationScope::setLocale(const QLocale& requested) {
    const QLocale resolved = resolveLocale(requested);
    if (resolved.language() != m_locale.language()) {
        // This destroys the old table, so a reference taken from table() must be fetched again
        // after a language change.
        m_table = m_delegate.load(resolved);
        m_locale = resolved;
        applyQtTranslations();
    }
    emit localeChanged();
}

void LocalizationScope::applyQtTranslations() {
    // A translator takes itself out of the application when it is destroyed.
    m_qtTranslator.reset();
    if (m_locale.language() != QLocale::Turkish) {
        return;
    }
    auto translator = std::make_unique<QTranslator>();
    const QString catalogue = QStringLiteral("qtbase_tr");
    const QString installed = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const bool loaded =
        (!m_qtTranslationsFolder.isEmpty() && translator->load(catalogue, m_qtTranslationsFolder)) ||
        translator->load(catalogue, installed);
    if (!loaded) {
        qCWarning(lcLocalization) << "Qt's Turkish translations found neither in" << m_qtTranslationsFolder
                                  << "nor in" << installed;
        return;
    }
    // installTranslator takes no ownership; the member keeps the translator alive.
    QCoreApplication::installTranslator(translator.get());
    m_qtTranslator = std::move(translator);
}

} // namespace merova
