#pragma once

#include "plugins/plugin_export.h"

#include <QString>

#include <optional>

namespace merova {

// Reads a backlight class folder (one subfolder per device, each with "brightness" and
// "max_brightness"): the level of the first device by name with readable values and a positive
// maximum, between 0 and 1; nothing when no device qualifies.
MEROVA_PLUGIN_EXPORT std::optional<double> brightnessFromBacklightFolder(const QString& folder);

} // namespace merova
