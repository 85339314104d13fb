/*
 * Makes the Qt locale adapter and passes its ownership to the registrar under the plug-in's name.
 */
#include "plugins/platform_locale/qt_platform_locale.h"
#include "plugins/registration.h"

#include <memory>

namespace merova {
void registerPlatformLocalePlugin(PluginRegistrar& registrar) {
    registrar.registerPlugin(kPlatformLocalePlugin, std::make_unique<QtPlatformLocale>());
}
} // namespace merova
