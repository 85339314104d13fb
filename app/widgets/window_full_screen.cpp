/*
 * Switches a page's window in and out of full screen and gives video pages their black background.
 */
#include "widgets/window_full_screen.h"

#include <QPalette>
#include <QWidget>

namespace merova {

bool WindowFullScreen::set(QWidget& page, bool on) {
    // A repeated "on" must not overwrite the saved states with full-screen ones.
    if (on == m_on)
        return false;
    m_on = on;
    QWidget* top = page.window();
    if (on) {
        m_statesBefore = top->windowState();
        top->setWindowState(m_statesBefore | Qt::WindowFullScreen);
    } else {
        // The mask leaves full screen even if the window was in it beforehand.
        top->setWindowState(m_statesBefore & ~Qt::WindowFullScreen);
    }
    return true;
}

void makeBlackPage(QWidget& page) {
    page.setAutoFillBackground(true);
    QPalette colours = page.palette();
    colours.setColor(QPalette::Window, Qt::black);
    page.setPalette(colours);
    page.setFocusPolicy(Qt::StrongFocus);
}

} // namespace merova
