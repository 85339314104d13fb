#pragma once

#include "engine/screen_geometry.h"
#include "plugins/plugin_export.h"

#include <QPoint>
#include <QVector>

#include <optional>

namespace merova {

// The first monitor whose geometry contains the point, else the primary one, else the first one;
// nothing when the list is empty.
MEROVA_PLUGIN_EXPORT std::optional<MonitorInfo> monitorContaining(const QVector<MonitorInfo>& monitors,
                                                                  const QPoint& point);

} // namespace merova
