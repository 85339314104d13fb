/*
 * Makes the Qt screen adapter and passes its ownership to the registrar.
 */
#include "plugins/registration.h"
#include "plugins/screen_geometry/qt_screen_geometry.h"

#include <memory>

namespace merova {
void registerScreenGeometryPlugin(PluginRegistrar& registrar) {
    registrar.registerPlugin(kScreenGeometryPlugin, std::make_unique<QtScreenGeometry>());
}
} // namespace merova
