/*
 * Takes a fresh snapshot of Qt's screens for each query, so added or removed monitors show up
 * without any signal handling. monitorAt() runs the selection rule on such a snapshot.
 */
#include "plugins/screen_geometry/qt_screen_geometry.h"

#include "plugins/screen_geometry/monitor_selection.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace merova {

QVector<MonitorInfo> QtScreenGeometry::monitors() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    QVector<MonitorInfo> result;
    const auto screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        result.push_back(MonitorInfo{screen->name(), screen->geometry(), screen->availableGeometry(),
                                     screen->devicePixelRatio(), screen == primary});
    }
    return result;
}

std::optional<MonitorInfo> QtScreenGeometry::monitorAt(const QPoint& point) const {
    return monitorContaining(monitors(), point);
}

QPoint QtScreenGeometry::cursorPosition() const {
    // These are the desktop coordinates that the screen geometries use too, so the result can go
    // straight to monitorAt().
    return QCursor::pos();
}

} // namespace merova
