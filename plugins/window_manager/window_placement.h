#pragma once

#include "plugins/plugin_export.h"

#include <QRect>
#include <QSize>

namespace merova {

// The window's rectangle centred in the visible area. A window larger than the area keeps its size
// and starts at the area's left or top edge, so that its title bar and buttons stay reachable.
MEROVA_PLUGIN_EXPORT QRect centeredRect(QSize window, QRect visibleArea);

} // namespace merova
