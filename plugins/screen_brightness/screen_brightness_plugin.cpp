#include "plugins/registration.h"

namespace merova {
void registerScreenBrightnessPlugin(PluginRegistrar&) {}
} // namespace merova
