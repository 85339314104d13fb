#include "widgets/video_plugins.h"

#include "engine/plugin_registrar.h"
#include "state/app_context.h"

namespace merova {

VideoPlugins& VideoPlugins::instance() {
    return *AppContext::instance().ensureChild<VideoPlugins>(
        [](QObject* context) { return new VideoPlugins(context); });
}

VideoPlugins::VideoPlugins(QObject* parent) : QObject(parent) {}

void VideoPlugins::use(const PluginRegistrar& registrar) {
    m_library = registrar.find<VideoPlayerLibrary>();
    m_output = registrar.find<VideoOutput>();
}

} // namespace merova
