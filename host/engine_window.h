#pragma once

#include "engine/engine.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

namespace merova {

// The host's one top-level window. It stays hidden until the engine presents its first frame.
class EngineWindow final : public QWidget {
    Q_OBJECT
public:
    explicit EngineWindow(EngineProject project);
    ~EngineWindow() override;

    // Places the window (hidden) at origin with size, both logical pixels scaled by the DPI of the
    // monitor nearest the origin, and starts the engine in it. False, with the reason, on failure.
    bool openWindow(const QString& title, const QPoint& origin, const QSize& size, QString* error);

    // Shows the window in its normal state; true when it was visible before.
    bool showNow();

    Engine* engine() const { return m_engine.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool onWindowCreated(QString* error);
    void onWindowDestroyed();
    void applySystemTheme();

    EngineProject m_project;
    std::unique_ptr<Engine> m_engine;
};

} // namespace merova
