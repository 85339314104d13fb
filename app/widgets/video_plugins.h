#pragma once

#include "engine/video_output.h"
#include "engine/video_player.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace merova {

class PluginRegistrar;

// The video plug-ins the screens play with, as the application context knows them: the player
// library that makes players and the output that makes their surfaces. The entry hands over the
// engine's registrar; tests hand over their own. Either may be missing (a build without video).
class VideoPlugins final : public QObject {
    Q_OBJECT
public:
    // The plug-ins of the application context in force.
    static VideoPlugins& instance();

    // Takes the player library and the video output registered there (or none).
    void use(const PluginRegistrar& registrar);

    VideoPlayerLibrary* library() const { return m_library; }
    VideoOutput* output() const { return m_output; }

    // A player of the library; without one, a player that plays nothing, so that a screen still
    // works in a build without video.
    std::unique_ptr<VideoPlayer> createPlayer() const;
    // The output's surface for the player; without an output, a black area.
    std::unique_ptr<QWidget> createSurface(VideoPlayer& player, QWidget* parent) const;

private:
    explicit VideoPlugins(QObject* parent);

    QPointer<VideoPlayerLibrary> m_library;
    QPointer<VideoOutput> m_output;
};

} // namespace merova
