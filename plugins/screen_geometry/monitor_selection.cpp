/*
 * Picks a monitor for a point and returns a copy, so the result does not depend on the list
 * staying alive.
 */
#include "plugins/screen_geometry/monitor_selection.h"

#include <algorithm>

namespace merova {

std::optional<MonitorInfo> monitorContaining(const QVector<MonitorInfo>& monitors, const QPoint& point) {
    if (monitors.isEmpty())
        return std::nullopt;
    // With monitors covering x from 0 to 1919 and from 1920 to 3839, x = 2000 selects the second.
    // Where geometries overlap, as with mirrored screens, list order decides.
    auto found = std::find_if(monitors.begin(), monitors.end(), [&point](const MonitorInfo& monitor) {
        return monitor.geometry.contains(point);
    });
    if (found == monitors.end())
        found = std::find_if(monitors.begin(), monitors.end(),
                             [](const MonitorInfo& monitor) { return monitor.primary; });
    return found == monitors.end() ? monitors.front() : *found;
}

} // namespace merova
