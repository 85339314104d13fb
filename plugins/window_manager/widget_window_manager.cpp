#include "plugins/window_manager/widget_window_manager.h"

#include "plugins/window_manager/window_placement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

namespace merova {

namespace {
Q_LOGGING_CATEGORY(lcWindowManager, "merova.window_manager", QtWarningMsg)

QScreen* screenUnderCursor() {
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}
} // namespace

WidgetWindowManager::WidgetWindowManager(QWidget* window, QObject* parent)
    : WindowManager(parent), m_window(window) {}

void WidgetWindowManager::ensureInitialized() {
    // Creates the platform window, so that its frame and screen are known before the first show.
    if (m_window)
        static_cast<void>(m_window->winId());
}

void WidgetWindowManager::setTitleBarNormal() {
    if (m_window)
        changeWindowFlags(m_window->windowFlags() & ~(Qt::FramelessWindowHint | Qt::CustomizeWindowHint));
}

void WidgetWindowManager::leaveFullScreenMaximizedMinimized() {
    if (m_window)
        m_window->setWindowState(m_window->windowState() &
                                 ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
}

void WidgetWindowManager::setSize(const QSize& size) {
    if (m_window)
        m_window->resize(size);
}

void WidgetWindowManager::centerOnCursorScreen() {
    const QScreen* screen = screenUnderCursor();
    if (!m_window || !screen)
        return;
    // A top-level widget's position is that of its frame, so the frame is what gets centred.
    const QRect placed = centeredRect(m_window->frameGeometry().size(), screen->availableGeometry());
    m_window->move(placed.topLeft());
}

void WidgetWindowManager::setMinimumSize(const QSize& size) {
    if (m_window)
        m_window->setMinimumSize(size);
}

void WidgetWindowManager::setSkipTaskbar(bool skip) {
    if (!m_window)
        return;
    if (skip) {
        // Qt's only portable way off the task bar is the Qt::Tool type, which also changes how the
        // window manager and QApplication treat the window (no quit on its close), so it is not used.
        qCWarning(lcWindowManager) << "hiding the window from the task bar is not supported";
        return;
    }
    // An ordinary top-level window is listed in the task bar.
    changeWindowFlags((m_window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
}

void WidgetWindowManager::show() {
    if (!m_window)
        return;
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void WidgetWindowManager::focus() {
    if (m_window)
        m_window->activateWindow();
}

void WidgetWindowManager::setTitle(const QString& title) {
    if (m_window)
        m_window->setWindowTitle(title);
}

QString WidgetWindowManager::title() const {
    return m_window ? m_window->windowTitle() : QString();
}

void WidgetWindowManager::changeWindowFlags(Qt::WindowFlags flags) {
    if (flags == m_window->windowFlags())
        return;
    // New flags re-create the platform window hidden; a shown window is shown again.
    const bool wasVisible = m_window->isVisible();
    m_window->setWindowFlags(flags);
    if (wasVisible)
        m_window->show();
}

} // namespace merova
