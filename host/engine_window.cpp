#include "host/engine_window.h"

#include "host/plugin_registration.h"
#include "host/window_geometry.h"
#include "plugins/window_manager/window_placement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

#if defined(Q_OS_WIN)
#include "host/win32/win32_host.h"
#endif

namespace merova {

namespace {

QScreen* screenNearest(const QPoint& point) {
    if (auto* screen = QGuiApplication::screenAt(point))
        return screen;
    return QGuiApplication::primaryScreen();
}

// The frame around the client area, in physical pixels at the DPI.
QMargins physicalFrameMargins([[maybe_unused]] QWidget& window, [[maybe_unused]] unsigned dpi,
                              [[maybe_unused]] double devicePixelRatio) {
#if defined(Q_OS_WIN)
    // Known before the window exists, from the style the window is created with.
    const auto frame = win32::overlappedFrameMargins(dpi);
    return QMargins(frame.left, frame.top, frame.right, frame.bottom);
#else
    // Where the window system reports the frame only once the window is mapped, this is empty and
    // the window-management plug-in sizes the window again when the frame is known.
    static_cast<void>(window.winId());
    const QMargins logical = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    const auto physical = [devicePixelRatio](int logicalPixels) {
        return static_cast<int>(std::lround(logicalPixels * devicePixelRatio));
    };
    return QMargins(physical(logical.left()), physical(logical.top()), physical(logical.right()),
                    physical(logical.bottom()));
#endif
}

} // namespace

EngineWindow::EngineWindow(EngineProject project) : m_project(std::move(project)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

EngineWindow::~EngineWindow() {
    onWindowDestroyed();
}

bool EngineWindow::openWindow(const QString& title, const QPoint& origin, const QSize& size, QString* error) {
    onWindowDestroyed();
    setWindowTitle(title);

    QScreen* screen = screenNearest(origin);
    const double devicePixelRatio = screen ? screen->devicePixelRatio() : 1.0;
    const auto dpi = static_cast<unsigned>(std::lround(96.0 * devicePixelRatio));
    // Origin and size are those of the whole window, frame included; Qt places the client area.
    const PixelRect outer = scaledWindowRect(dpi, origin.x(), origin.y(), size.width(), size.height());
    const QRect client = clientRectForFrame(QRect(outer.x, outer.y, outer.width, outer.height),
                                            physicalFrameMargins(*this, dpi, devicePixelRatio));
    // Qt places widgets in logical pixels; it applies the monitor's scale itself.
    setGeometry(static_cast<int>(client.x() / devicePixelRatio),
                static_cast<int>(client.y() / devicePixelRatio),
                static_cast<int>(client.width() / devicePixelRatio),
                static_cast<int>(client.height() / devicePixelRatio));

    applySystemTheme();
    return onWindowCreated(error);
}

bool EngineWindow::onWindowCreated(QString* error) {
    m_engine = std::make_unique<Engine>(m_project, this);
    if (!m_engine->view() || !m_engine->loadApplication(error)) {
        m_engine.reset();
        return false;
    }
    registerNativePlugins(m_engine->registrar());
    layout()->addWidget(m_engine->view());
    m_engine->view()->setFocus();
    m_engine->setNextFrameCallback([this] { showNow(); });
    connect(m_engine.get(), &Engine::applicationFailed, this, [this](const QString& reason) {
        qCritical("merova: %s", qPrintable(reason));
        QCoreApplication::exit(1);
    });
    m_engine->forceRedraw();
    m_engine->run();
    return true;
}

void EngineWindow::onWindowDestroyed() {
    m_engine.reset();
}

bool EngineWindow::showNow() {
    const bool wasVisible = isVisible();
    showNormal();
    return wasVisible;
}

void EngineWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    onWindowDestroyed();
}

void EngineWindow::applySystemTheme() {
#if defined(Q_OS_WIN)
    win32::applySystemTheme(reinterpret_cast<void*>(winId()));
#endif
}

bool EngineWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
#if defined(Q_OS_WIN)
    if (win32::isColorizationChangeMessage(message))
        applySystemTheme();
#endif
    return QWidget::nativeEvent(eventType, message, result);
}

} // namespace merova
