#pragma once

#include "engine/video_player.h"
#include "plugins/video_player/mpv_library.h"
#include "plugins/video_player/mpv_player.h"
#include "plugins/video_player/video_player_export.h"

namespace merova {

class MEROVA_VIDEO_PLAYER_EXPORT MpvVideoPlayerLibrary final : public VideoPlayerLibrary {
    Q_OBJECT
public:
    // Players on the process-wide libmpv (MpvLibrary::shared()).
    explicit MpvVideoPlayerLibrary(MpvPlayer::Outputs outputs = {}, QObject* parent = nullptr);
    // Players on `library`, which must outlive this object and its players.
    MpvVideoPlayerLibrary(MpvLibrary& library, MpvPlayer::Outputs outputs, QObject* parent = nullptr);

    // Call after the QApplication exists: its constructor sets LC_NUMERIC from the environment, and
    // libmpv refuses to start unless it is "C". Starts loading libmpv in the background and returns
    // without waiting for it.
    void ensureInitialized() override;
    // Waits for libmpv the first time. Without libmpv the player reports the reason on open().
    std::unique_ptr<VideoPlayer> createPlayer() override;

private:
    MpvLibrary* m_library;
    MpvPlayer::Outputs m_outputs;
};

} // namespace merova
