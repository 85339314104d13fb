#pragma once

#include "engine/window_manager.h"

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>

namespace merova {

// Window management on the host's top-level widget. Sizes are Qt's device-independent pixels, which
// Qt converts with the screen's device pixel ratio. They are outer sizes, frame included, and the
// frame is what gets centred. Where the window system makes the frame known only once the window is
// mapped, the sizes and the centring are applied once more when it becomes known. Every operation
// does nothing once the window is gone.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The visible area of the window's screen (or the one under the cursor), in logical pixels.
    QRect availableArea() const;
    void changeWindowFlags(Qt::WindowFlags flags);
    QMargins frameMargins() const;
    void centerFrame(const QRect& visibleArea, const QMargins& margins);
    void watchFrame(const QMargins& appliedMargins);
    void reapplyIfFrameChanged();

    QPointer<QWidget> m_window;
    // What the application asked for, kept to be applied again once the frame is known.
    std::optional<QSize> m_outerSize;
    std::optional<QSize> m_outerMinimumSize;
    std::optional<QRect> m_centeredIn;
    QMargins m_appliedMargins;
    bool m_frameSettled = false;
};

} // namespace merova
