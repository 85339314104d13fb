#include "plugins/window_manager/window_placement.h"

#include <algorithm>

namespace merova {

QRect centeredRect(QSize window, QRect visibleArea) {
    const int left = visibleArea.left() + std::max(0, (visibleArea.width() - window.width()) / 2);
    const int top = visibleArea.top() + std::max(0, (visibleArea.height() - window.height()) / 2);
    return QRect(QPoint(left, top), window);
}

} // namespace merova
