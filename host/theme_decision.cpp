/*
 * Zero means dark, any other number light; a missing value stays missing.
 */
#include "host/theme_decision.h"

namespace merova {

std::optional<bool> darkTitleBarFromLightThemeValue(std::optional<std::uint32_t> appsUseLightTheme) {
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

} // namespace merova
