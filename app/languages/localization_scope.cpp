#include "languages/localization_scope.h"

#include "languages/locale_resolution.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcLocalization, "merova.localization", QtWarningMsg)

std::unique_ptr<LocalizationScope>& scopeSlot() {
    static std::unique_ptr<LocalizationScope> scope;
    return scope;
}

} // namespace

LocalizationScope& LocalizationScope::instance() {
    auto& scope = scopeSlot();
    if (!scope) {
        scope.reset(new LocalizationScope());
    }
    return *scope;
}

void LocalizationScope::resetForTests() {
    scopeSlot().reset();
}

LocalizationScope::LocalizationScope() : m_locale(QLocale::English), m_table(m_delegate.load(m_locale)) {}

void LocalizationScope::setLocale(const QLocale& requested) {
    const QLocale resolved = resolveLocale(requested);
    if (resolved.language() != m_locale.language()) {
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
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_tr"), folder)) {
        qCWarning(lcLocalization) << "Qt's Turkish translations not found in" << folder;
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    m_qtTranslator = std::move(translator);
}

} // namespace merova
