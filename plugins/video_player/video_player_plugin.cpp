#include "plugins/registration.h"

namespace merova {
void registerVideoPlayerPlugin(PluginRegistrar&) {}
} // namespace merova
