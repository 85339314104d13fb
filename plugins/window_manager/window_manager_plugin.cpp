#include "plugins/registration.h"

namespace merova {
void registerWindowManagerPlugin(PluginRegistrar&) {}
} // namespace merova
