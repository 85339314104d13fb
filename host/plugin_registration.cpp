/*
 * Fills the registrar with the native plug-ins by calling their register functions one after
 * another.
 */
#include "host/plugin_registration.h"

#include "plugins/registration.h"

namespace merova {

void registerNativePlugins(PluginRegistrar& registrar) {
    registerNetworkReachabilityPlugin(registrar);
    registerPlatformLocalePlugin(registrar);
    // The player library comes before the video output that uses it, so the reverse release
    // destroys the output first.
    registerVideoPlayerPlugin(registrar);
    registerVideoOutputPlugin(registrar);
    registerScreenBrightnessPlugin(registrar);
    registerScreenGeometryPlugin(registrar);
    registerSystemThemePlugin(registrar);
    registerUrlLauncherPlugin(registrar);
    registerWindowManagerPlugin(registrar);
}

} // namespace merova
