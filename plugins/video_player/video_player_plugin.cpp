/*
 * Registers a video player library with default outputs, on the process-wide libmpv.
 */
#include "plugins/registration.h"
#include "plugins/video_player/mpv_video_player_library.h"

#include <memory>

namespace merova {
void registerVideoPlayerPlugin(PluginRegistrar& registrar) {
    registrar.registerPlugin(kVideoPlayerPlugin, std::make_unique<MpvVideoPlayerLibrary>());
}
} // namespace merova
