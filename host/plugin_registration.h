#pragma once

#include "engine/plugin_registrar.h"

namespace merova {

// Registers the nine native plug-ins, in their fixed order.
void registerNativePlugins(PluginRegistrar& registrar);

} // namespace merova
