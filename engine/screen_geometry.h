#pragma once

#include "engine/export.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <optional>

namespace merova {

inline constexpr const char* kScreenGeometryPlugin = "screen_geometry";

struct MonitorInfo {
    QString name;
    QRect geometry;    // logical pixels
    QRect visibleArea; // without task bars and docks
    double scaleFactor = 1.0;
    bool primary = false;
};

class MEROVA_ENGINE_INTERFACES_EXPORT ScreenGeometry : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QVector<MonitorInfo> monitors() const = 0;
    // The monitor containing the point, else the primary one; nothing when there is no monitor.
    virtual std::optional<MonitorInfo> monitorAt(const QPoint& point) const = 0;
    virtual QPoint cursorPosition() const = 0;
};

} // namespace merova
