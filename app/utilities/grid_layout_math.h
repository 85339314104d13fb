#pragma once

#include <QRectF>

#include <utility>

namespace merova {

// Geometry of the camera grid: tiles at most maxTileWidth wide, as many per row as fit, spacing
// apart in both directions, each of the given width to height ratio.
class GridLayoutMath final {
public:
    static constexpr double kMaxTileWidth = 500.0;
    static constexpr double kSpacing = 10.0;
    static constexpr double kAspectRatio = 16.0 / 9.0;

    GridLayoutMath(double width, int count);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    double tileWidth() const { return m_tileWidth; }
    double tileHeight() const { return m_tileHeight; }
    // Height of everything, without a trailing gap.
    double contentHeight() const;
    QRectF tileRect(int index) const;
    // The tile under a point, or -1 (also for the gaps).
    int indexAt(double x, double y) const;
    // First and one-past-last index of the tiles whose rows meet [top, bottom).
    std::pair<int, int> indexRange(double top, double bottom) const;

private:
    int m_count;
    int m_columns;
    int m_rows;
    double m_tileWidth;
    double m_tileHeight;
};

} // namespace merova
