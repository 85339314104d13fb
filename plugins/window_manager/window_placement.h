#pragma once

#include "plugins/plugin_export.h"

#include <QMargins>
#include <QRect>
#include <QSize>

namespace merova {

// The sizes the application asks for are outer sizes: the frame the window system draws around the
// window is part of them. Qt sizes a top-level widget by its client area, so the frame comes off
// first. A frame larger than the outer size leaves an empty client area.
MEROVA_PLUGIN_EXPORT QSize clientSizeForFrame(QSize frame, QMargins frameMargins);

// The client area inside a frame rectangle.
MEROVA_PLUGIN_EXPORT QRect clientRectForFrame(QRect frame, QMargins frameMargins);

// An outer size (the minimum, the size at start) that the visible area can hold: on a small screen,
// or a large one at a high scale, a fixed size larger than the area would push the window's bottom
// (and, under a window manager, its title bar) off the screen for good.
MEROVA_PLUGIN_EXPORT QSize sizeWithinArea(QSize minimum, QRect visibleArea);

// The window's rectangle centred in the visible area. A window larger than the area keeps its size
// and starts at the area's left or top edge, so that its title bar and buttons stay reachable.
MEROVA_PLUGIN_EXPORT QRect centeredRect(QSize window, QRect visibleArea);

} // namespace merova
