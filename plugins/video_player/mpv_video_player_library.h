#pragma once

#include "engine/video_player.h"
#include "plugins/video_player/mpv_player.h"
#include "plugins/video_player/video_player_export.h"

namespace merova {

class MEROVA_VIDEO_PLAYER_EXPORT MpvVideoPlayerLibrary final : public VideoPlayerLibrary {
    Q_OBJECT
public:
    explicit MpvVideoPlayerLibrary(MpvPlayer::Outputs outputs = {}, QObject* parent = nullptr);

    // Call after the QApplication exists: its constructor sets LC_NUMERIC from the environment, and
    // libmpv refuses to start unless it is "C".
    void ensureInitialized() override;
    std::unique_ptr<VideoPlayer> createPlayer() override;

private:
    MpvPlayer::Outputs m_outputs;
};

} // namespace merova
