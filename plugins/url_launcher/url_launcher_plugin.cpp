#include "plugins/registration.h"

namespace merova {
void registerUrlLauncherPlugin(PluginRegistrar&) {}
} // namespace merova
