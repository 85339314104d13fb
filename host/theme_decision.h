#pragma once

#include <cstdint>
#include <optional>

namespace merova {

// From the "AppsUseLightTheme" registry value: true for a dark title bar, false for a light one,
// nothing (leave the title bar as it is) when the value could not be read.
std::optional<bool> darkTitleBarFromLightThemeValue(std::optional<std::uint32_t> appsUseLightTheme);

} // namespace merova
