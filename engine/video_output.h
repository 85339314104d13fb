#pragma once

#include "engine/export.h"
#include "engine/video_player.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <memory>

namespace merova {

inline constexpr const char* kVideoOutputPlugin = "video_output";

// Creates the surface a player draws into. The surface must not outlive its player.
class MEROVA_ENGINE_EXPORT VideoOutput : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual std::unique_ptr<QWidget> createSurface(VideoPlayer& player, QWidget* parent) = 0;
    // "opengl" or "software": the render path chosen for this machine.
    virtual QString renderPath() const = 0;
};

} // namespace merova
