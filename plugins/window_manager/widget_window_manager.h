#pragma once

#include "engine/window_manager.h"

#include <QPointer>
#include <QWidget>

namespace merova {

// Window management on the host's top-level widget. Sizes are Qt's device-independent pixels, which
// Qt converts with the screen's device pixel ratio; they are the size of the client area. Every
// operation does nothing once the window is gone.
class WidgetWindowManager final : public WindowManager {
    Q_OBJECT
public:
    explicit WidgetWindowManager(QWidget* window, QObject* parent = nullptr);

    void ensureInitialized() override;
    void setTitleBarNormal() override;
    void leaveFullScreenMaximizedMinimized() override;
    void setSize(const QSize& size) override;
    void centerOnCursorScreen() override;
    void setMinimumSize(const QSize& size) override;
    void setSkipTaskbar(bool skip) override;
    void show() override;
    void focus() override;
    void setTitle(const QString& title) override;
    QString title() const override;

private:
    void changeWindowFlags(Qt::WindowFlags flags);

    QPointer<QWidget> m_window;
};

} // namespace merova
