/*
 * Gives the backlight level from a folder fixed at construction, and reads it again at each call
 * so that no stale level is kept.
 */
#include "plugins/screen_brightness/backlight_brightness.h"

#include "plugins/screen_brightness/backlight_reader.h"

#include <utility>

namespace merova {

BacklightBrightness::BacklightBrightness(QString backlightFolder, QObject* parent)
    : ScreenBrightness(parent), m_backlightFolder(std::move(backlightFolder)) {}

std::optional<double> BacklightBrightness::brightness() const {
    // QDir takes an empty path as the current folder, so it must not get that far.
    if (m_backlightFolder.isEmpty())
        return std::nullopt;
    return brightnessFromBacklightFolder(m_backlightFolder);
}

} // namespace merova
