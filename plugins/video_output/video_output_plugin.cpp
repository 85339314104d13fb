/*
 * Creates the video output and hands its ownership to the registrar under kVideoOutputPlugin.
 */
#include "plugins/registration.h"
#include "plugins/video_output/mpv_video_output.h"

#include <memory>

namespace merova {
void registerVideoOutputPlugin(PluginRegistrar& registrar) {
    registrar.registerPlugin(kVideoOutputPlugin, std::make_unique<MpvVideoOutput>());
}
} // namespace merova
