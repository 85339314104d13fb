#pragma once

#include "engine/export.h"
#include "engine/plugin_registrar.h"

#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace merova {

// What the host hands the engine: where the application library and its assets are, and the
// command-line arguments after the program path (UTF-8; the application does not read them).
struct MEROVA_ENGINE_EXPORT EngineProject {
    QString assetsPath;
    QString icuDataPath;
    QString appLibraryPath;
    QString entryPoint; // empty: the default entry below
    QStringList arguments;

    static EngineProject fromDataFolder(const QString& dataFolder, const QStringList& arguments);
};

inline constexpr const char* kDefaultEntryPoint = "merova_app_main";

class Engine;
// Signature of the application library's entry. It returns false when the application cannot start.
using AppEntryFunction = bool (*)(Engine* engine);

// The engine owns the root view (a widget filling the host's window), the plug-in registrar, the
// running application and the first-frame notice, and loads the application library.
class MEROVA_ENGINE_EXPORT Engine final : public QObject {
    Q_OBJECT
public:
    Engine(EngineProject project, QWidget* window);
    ~Engine() override;

    const EngineProject& project() const { return m_project; }
    PluginRegistrar& registrar() { return m_registrar; }
    QWidget* view() const { return m_view; }

    // Loads the application library and resolves its entry. On failure, error holds the reason.
    bool loadApplication(QString* error);

    // Runs the application's entry on the next turn of the event loop.
    void run();

    // The callback runs once, when the application presents its next frame.
    void setNextFrameCallback(std::function<void()> callback);

    // Called by the application once its screen is built and ready to be drawn.
    void presentFrame();

    void forceRedraw();

    // The application hands over its root object; the engine destroys it before the view.
    void setApplication(std::unique_ptr<QObject> application);
    QObject* application() const { return m_application.get(); }

signals:
    void framePresented();
    // Once, on the turn after the root view was first painted: the moment for work that must not
    // delay the first picture.
    void firstFramePainted();
    void applicationFailed(const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EngineProject m_project;
    QPointer<QWidget> m_view;
    PluginRegistrar m_registrar;
    QLibrary m_library;
    AppEntryFunction m_entry = nullptr;
    std::function<void()> m_nextFrameCallback;
    std::unique_ptr<QObject> m_application;
};

} // namespace merova
