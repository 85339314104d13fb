#pragma once

#include <cstdint>
#include <optional>

namespace merova {

// From the "AppsUseLightTheme" registry value: true for a dark title bar, false for a light one,
// nothing (leave the title bar as it is) when the value could not be read.
std::optional<bool> darkTitleBarFromLightThemeValue(std::optional<std::uint32_t> appsUseLightTheme);

// Where the platform reports no colour scheme: a window background darker than its text is dark.
bool isDarkPalette(int windowLightness, int textLightness);

} // namespace merova
