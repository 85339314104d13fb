/*
 * Registers the brightness adapter with a folder chosen at compile time: the kernel's backlight
 * class on Linux, and elsewhere an empty path, with which the adapter reports no level.
 */
#include "plugins/registration.h"
#include "plugins/screen_brightness/backlight_brightness.h"

#include <memory>

namespace merova {

namespace {
QString platformBacklightFolder() {
#ifdef Q_OS_LINUX
    return QStringLiteral("/sys/class/backlight");
#else
    return {};
#endif
}
} // namespace

void registerScreenBrightnessPlugin(PluginRegistrar& registrar) {
    registrar.registerPlugin(kScreenBrightnessPlugin,
                             std::make_unique<BacklightBrightness>(platformBacklightFolder()));
}
} // namespace merova
