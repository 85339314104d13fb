#include "plugins/registration.h"

namespace merova {
void registerPlatformLocalePlugin(PluginRegistrar&) {}
} // namespace merova
