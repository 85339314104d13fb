/*
 * Declares the screen queries answered from Qt's current screens and cursor; the class adds no
 * state that would need refreshing.
 */
#pragma once

#include "engine/screen_geometry.h"

namespace merova {

class QtScreenGeometry final : public ScreenGeometry {
    Q_OBJECT
public:
    using ScreenGeometry::ScreenGeometry;
    QVector<MonitorInfo> monitors() const override;
    std::optional<MonitorInfo> monitorAt(const QPoint& point) const override;
    QPoint cursorPosition() const override;
};

} // namespace merova
