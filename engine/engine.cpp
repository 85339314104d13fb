/*
 * Loads an application library at run time and passes its entry function the engine, which holds a
 * root view inside the host's window. loadApplication has to succeed before the call queued by run
 * takes place, because that call goes through the pointer it resolves. presentFrame reports a
 * frame the application declares ready, while the first real paint is noticed separately by an
 * event filter on the whole application.
 */
#include "engine/engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace merova {

// Only joins paths, without checking that they exist; entryPoint stays empty, so loadApplication
// falls back to the default name.
EngineProject EngineProject::fromDataFolder(const QString& dataFolder, const QStringList& arguments) {
    const QDir data(dataFolder);
    EngineProject project;
    project.assetsPath = data.filePath(QStringLiteral("assets"));
    project.icuDataPath = data.filePath(QStringLiteral("icudtl.dat"));
#if defined(Q_OS_WIN)
    project.appLibraryPath = data.filePath(QStringLiteral("app.dll"));
#elif defined(Q_OS_MACOS)
    project.appLibraryPath = data.filePath(QStringLiteral("libapp.dylib"));
#else
    project.appLibraryPath = data.filePath(QStringLiteral("libapp.so"));
#endif
    project.arguments = arguments;
    return project;
}

Engine::Engine(EngineProject project, QWidget* window)
    : m_project(std::move(project)), m_view(new QWidget(window)), m_registrar(window) {
    m_view->setObjectName(QStringLiteral("engineRootView"));
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A plain container gets no paint events of its own; watch every widget of the window instead.
    QCoreApplication::instance()->installEventFilter(this);
}

Engine::~Engine() {
    // The application's objects live in the application library; they go first, then the plug-ins
    // they used, then the view. The library itself stays mapped until the process ends.
    m_application.reset();
    // The window is the view's parent and may have deleted it already; the QPointer is then null
    // and the delete does nothing.
    delete m_view.data();
    m_registrar.clear();
}

bool Engine::loadApplication(QString* error) {
    m_library.setFileName(m_project.appLibraryPath);
    if (!m_library.load()) {
        if (error)
            *error = QStringLiteral("cannot load the application library %1: %2")
                         .arg(m_project.appLibraryPath, m_library.errorString());
        return false;
    }
    const QString entryName =
        m_project.entryPoint.isEmpty() ? QString::fromLatin1(kDefaultEntryPoint) : m_project.entryPoint;
    m_entry = reinterpret_cast<AppEntryFunction>(m_library.resolve(entryName.toLatin1().constData()));
    if (!m_entry) {
        if (error)
            *error = QStringLiteral("the application library %1 has no entry %2")
                         .arg(m_project.appLibraryPath, entryName);
        return false;
    }
    return true;
}

void Engine::run() {
    // With this as context, the queued call is dropped if the engine is destroyed first. A null
    // entry is reported like an entry returning false.
    QTimer::singleShot(0, this, [this] {
        if (!m_entry || !m_entry(this))
            emit applicationFailed(QStringLiteral("the application did not start"));
    });
}

void Engine::setNextFrameCallback(std::function<void()> callback) {
    m_nextFrameCallback = std::move(callback);
}

void Engine::presentFrame() {
    if (m_view)
        m_view->update();
    // Emptied before the call, so a callback that registers another one keeps it for the next
    // frame.
    if (auto callback = std::exchange(m_nextFrameCallback, nullptr))
        callback();
    emit framePresented();
}

bool Engine::eventFilter(QObject* watched, QEvent* event) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (event->type() == QEvent::Paint && widget && m_view && widget->window() == m_view->window()) {
        // Removed at the first matching paint, so the signal is queued once; the paint itself
        // still goes on to its widget.
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, this, &Engine::firstFramePainted);
    }
    return QObject::eventFilter(watched, event);
}

void Engine::forceRedraw() {
    if (m_view)
        m_view->update();
}

void Engine::setApplication(std::unique_ptr<QObject> application) {
    m_application = std::move(application);
}

} // namespace merova
