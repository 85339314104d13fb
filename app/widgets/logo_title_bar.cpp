/*
 * Builds a styled horizontal bar from a back button and a logo label, with a stretch after them
 * that separates widgets added later. The bar connects nothing to the button's click; that is up
 * to whoever takes backButton().
 */
#include "widgets/logo_title_bar.h"

#include "languages/languages.h"
#include "languages/localization_scope.h"

#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"
#include "widgets/title_logo.h"
#include "widgets/view_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace merova {

LogoTitleBar::LogoTitleBar(QWidget* parent)
    : QWidget(parent), m_back(new QToolButton(this)), m_logo(makeTitleLogo(this)) {
    setObjectName(QStringLiteral("logoTitleBar"));
    // Without this attribute a plain QWidget subclass does not paint the background its style
    // sheet gives it.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(theme::logoTitleBarStyle());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_back->setObjectName(QStringLiteral("titleBack"));
    m_back->setIcon(backArrowIcon(Qt::white));
    m_back->setIconSize(QSize(30, 30));
    m_back->setAutoRaise(true);
    m_back->setStyleSheet(theme::toolButtonStyle());
    m_back->setFocusPolicy(Qt::StrongFocus);
    // The accessible name is a stored string, so it is set once now and again whenever the locale
    // changes.
    const auto nameBack = [this] { m_back->setAccessibleName(Languages::of(this).shortcutBack()); };
    nameBack();
    connect(&LocalizationScope::instance(), &LocalizationScope::localeChanged, this, nameBack);
    m_logo->setObjectName(QStringLiteral("titleLogo"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(12);
    layout->addWidget(m_back);
    layout->addWidget(m_logo);
    layout->addStretch(1);
}

void LogoTitleBar::addTrailing(QWidget* widget) {
    // The constructor's stretch comes before this widget and takes the free width; several
    // trailing widgets stand in the order of the calls.
    layout()->addWidget(widget);
}

} // namespace merova
