/*
 * Stateless arithmetic that converts between frame and client geometry and fits or centres a
 * window in a screen area.
 */
#include "plugins/window_manager/window_placement.h"

#include <algorithm>

namespace merova {

QSize clientSizeForFrame(QSize frame, QMargins frameMargins) {
    return QSize(std::max(0, frame.width() - frameMargins.left() - frameMargins.right()),
                 std::max(0, frame.height() - frameMargins.top() - frameMargins.bottom()));
}

QRect clientRectForFrame(QRect frame, QMargins frameMargins) {
    return QRect(frame.topLeft() + QPoint(frameMargins.left(), frameMargins.top()),
                 clientSizeForFrame(frame.size(), frameMargins));
}

QSize sizeWithinArea(QSize minimum, QRect visibleArea) {
    // An empty area means no known screen; bounding to it would shrink the window to nothing.
    if (visibleArea.isEmpty())
        return minimum;
    return minimum.boundedTo(visibleArea.size());
}

QRect centeredRect(QSize window, QRect visibleArea) {
    // In a 1920 wide area, an 800 wide window starts 560 in; a 2000 wide one gives -40, raised to
    // 0.
    const int left = visibleArea.left() + std::max(0, (visibleArea.width() - window.width()) / 2);
    const int top = visibleArea.top() + std::max(0, (visibleArea.height() - window.height()) / 2);
    return QRect(QPoint(left, top), window);
}

} // namespace merova
