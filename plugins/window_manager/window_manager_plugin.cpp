/*
 * Registers a window manager that works on the window the registrar supplies.
 */
#include "plugins/registration.h"
#include "plugins/window_manager/widget_window_manager.h"

#include <memory>

namespace merova {
void registerWindowManagerPlugin(PluginRegistrar& registrar) {
    registrar.registerPlugin(kWindowManagerPlugin, std::make_unique<WidgetWindowManager>(registrar.window()));
}
} // namespace merova
