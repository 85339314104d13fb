#include "plugins/registration.h"

namespace merova {
void registerScreenGeometryPlugin(PluginRegistrar&) {}
} // namespace merova
