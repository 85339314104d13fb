#include "plugins/window_manager/widget_window_manager.h"

#include "plugins/window_manager/window_placement.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QWindow>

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
    if (!m_window)
        return;
    m_outerSize = sizeWithinArea(size, availableArea());
    const QMargins margins = frameMargins();
    m_window->resize(clientSizeForFrame(*m_outerSize, margins));
    watchFrame(margins);
}

void WidgetWindowManager::centerOnCursorScreen() {
    const QScreen* screen = screenUnderCursor();
    if (!m_window || !screen)
        return;
    m_centeredIn = screen->availableGeometry();
    const QMargins margins = frameMargins();
    centerFrame(*m_centeredIn, margins);
    watchFrame(margins);
}

void WidgetWindowManager::setMinimumSize(const QSize& size) {
    if (!m_window)
        return;
    m_outerMinimumSize = sizeWithinArea(size, availableArea());
    const QMargins margins = frameMargins();
    m_window->setMinimumSize(clientSizeForFrame(*m_outerMinimumSize, margins));
    watchFrame(margins);
}

QRect WidgetWindowManager::availableArea() const {
    const QScreen* screen = m_window->screen() ? m_window->screen() : screenUnderCursor();
    return screen ? screen->availableGeometry() : QRect();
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

QMargins WidgetWindowManager::frameMargins() const {
    const QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    return handle ? handle->frameMargins() : QMargins();
}

void WidgetWindowManager::centerFrame(const QRect& visibleArea, const QMargins& margins) {
    // A top-level widget's position is that of its frame.
    const QSize frame = m_window->size().grownBy(margins);
    m_window->move(centeredRect(frame, visibleArea).topLeft());
}

void WidgetWindowManager::watchFrame(const QMargins& appliedMargins) {
    m_appliedMargins = appliedMargins;
    if (!m_frameSettled)
        m_window->installEventFilter(this);
}

bool WidgetWindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window.data()) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            reapplyIfFrameChanged();
            break;
        default:
            break;
        }
    }
    return WindowManager::eventFilter(watched, event);
}

void WidgetWindowManager::reapplyIfFrameChanged() {
    if (m_frameSettled || !m_window->isVisible())
        return;
    const QMargins margins = frameMargins();
    if (margins == m_appliedMargins) {
        // A frame that is known and was already counted needs nothing more; without one yet, keep
        // waiting for the window system to report it.
        if (!margins.isNull()) {
            m_frameSettled = true;
            m_window->removeEventFilter(this);
        }
        return;
    }
    // Once only: from here on the frame is known and every later request uses it directly.
    m_frameSettled = true;
    m_window->removeEventFilter(this);
    m_appliedMargins = margins;
    // The minimum first, so that a smaller client size is not held up by the previous minimum.
    if (m_outerMinimumSize)
        m_window->setMinimumSize(clientSizeForFrame(*m_outerMinimumSize, margins));
    if (m_outerSize)
        m_window->resize(clientSizeForFrame(*m_outerSize, margins));
    if (m_centeredIn)
        centerFrame(*m_centeredIn, margins);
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
