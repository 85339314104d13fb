#pragma once

#include "plugins/video_player/video_player_export.h"

namespace merova {

// Counts the players that exist in the process. Each player holds one; making and destroying one
// prints the new count as "players alive: N" on the debug level of the "merova.video.players"
// logging category (QT_LOGGING_RULES="merova.video.players.debug=true"), which long runs follow.
class MEROVA_VIDEO_PLAYER_EXPORT LivePlayerCount final {
public:
    LivePlayerCount();
    ~LivePlayerCount();
    LivePlayerCount(const LivePlayerCount&) = delete;
    LivePlayerCount& operator=(const LivePlayerCount&) = delete;
};

} // namespace merova
