#include "plugins/registration.h"

namespace merova {
void registerSystemThemePlugin(PluginRegistrar&) {}
} // namespace merova
