/*
 * Registers the palette-based theme adapter, which reads its first values while it is being made
 * here.
 */
#include "plugins/registration.h"
#include "plugins/system_theme/palette_system_theme.h"

#include <memory>

namespace merova {
void registerSystemThemePlugin(PluginRegistrar& registrar) {
    registrar.registerPlugin(kSystemThemePlugin, std::make_unique<PaletteSystemTheme>());
}
} // namespace merova
