/*
 * Declares the functions through which a program fills its registrar. A caller needs only these
 * and the registrar, so the adapter classes stay out of its includes.
 */
#pragma once

#include "engine/plugin_registrar.h"
#include "plugins/plugin_export.h"

// Registration entries of the nine native plug-ins; each registers its adapter under its own name.
namespace merova {
// Only makes the adapter; its backend loads later, in ensureInitialized().
MEROVA_PLUGIN_EXPORT void registerNetworkReachabilityPlugin(PluginRegistrar& registrar);
MEROVA_PLUGIN_EXPORT void registerPlatformLocalePlugin(PluginRegistrar& registrar);
MEROVA_PLUGIN_EXPORT void registerVideoPlayerPlugin(PluginRegistrar& registrar);
MEROVA_PLUGIN_EXPORT void registerVideoOutputPlugin(PluginRegistrar& registrar);
MEROVA_PLUGIN_EXPORT void registerScreenBrightnessPlugin(PluginRegistrar& registrar);
MEROVA_PLUGIN_EXPORT void registerScreenGeometryPlugin(PluginRegistrar& registrar);
// Call this once the application object exists: the adapter installs its event filter while it is
// being made and does not try again later.
MEROVA_PLUGIN_EXPORT void registerSystemThemePlugin(PluginRegistrar& registrar);
MEROVA_PLUGIN_EXPORT void registerUrlLauncherPlugin(PluginRegistrar& registrar);
MEROVA_PLUGIN_EXPORT void registerWindowManagerPlugin(PluginRegistrar& registrar);
} // namespace merova
