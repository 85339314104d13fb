/*
 * Keeps a dark flag and an accent colour derived from the application palette and signals when
 * either changes. The constructor takes the first values silently and then installs an event
 * filter on the application, through which later palette changes lead to readPalette().
 */
#include "plugins/system_theme/palette_system_theme.h"

#include "plugins/system_theme/palette_theme_rules.h"

#include <QEvent>
#include <QGuiApplication>

namespace merova {

PaletteSystemTheme::PaletteSystemTheme(QObject* parent) : SystemTheme(parent) {
    const QPalette palette = QGuiApplication::palette();
    m_dark = isDarkPalette(palette);
    m_accent = accentColorOf(palette);
    // Without an application object there is no filter, and the first values stay.
    if (auto* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool PaletteSystemTheme::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application also sees events meant for other objects; testing the receiver
    // limits this to the application's own event.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        readPalette();
    return SystemTheme::eventFilter(watched, event);
}

void PaletteSystemTheme::readPalette() {
    const QPalette palette = QGuiApplication::palette();
    const bool dark = isDarkPalette(palette);
    const QColor accent = accentColorOf(palette);
    if (dark == m_dark && accent == m_accent)
        return;
    m_dark = dark;
    m_accent = accent;
    // A change of accent alone is signalled too, with the flag unchanged.
    emit themeChanged(m_dark);
}

} // namespace merova
