#pragma once

#include "engine/export.h"

#include <QObject>
#include <QSize>
#include <QString>

namespace merova {

inline constexpr const char* kWindowManagerPlugin = "window_manager";

// Acts on the host's top-level window. Sizes are logical pixels.
class MEROVA_ENGINE_INTERFACES_EXPORT WindowManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void ensureInitialized() = 0;
    virtual void setTitleBarNormal() = 0;
    virtual void leaveFullScreenMaximizedMinimized() = 0;
    virtual void setSize(const QSize& size) = 0;
    // Centres the window in the visible area of the monitor under the cursor (the primary otherwise).
    virtual void centerOnCursorScreen() = 0;
    virtual void setMinimumSize(const QSize& size) = 0;
    virtual void setSkipTaskbar(bool skip) = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual QString title() const = 0;
};

} // namespace merova
