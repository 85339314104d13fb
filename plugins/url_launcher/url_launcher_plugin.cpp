/*
 * Makes the desktop launcher and passes its ownership to the registrar under the plug-in's name.
 */
#include "plugins/registration.h"
#include "plugins/url_launcher/desktop_url_launcher.h"

#include <memory>

namespace merova {
void registerUrlLauncherPlugin(PluginRegistrar& registrar) {
    registrar.registerPlugin(kUrlLauncherPlugin, std::make_unique<DesktopUrlLauncher>());
}
} // namespace merova
