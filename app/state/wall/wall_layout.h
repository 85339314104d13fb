#pragma once

#include <QRect>
#include <QVector>

#include <optional>

namespace merova {

// The live wall's grid: one tile, 2x2 or 3x3. Its tiles are cells of the camera view's 16:9 shape,
// spacing apart, as large as the area allows and centred in it.
class WallLayout final {
public:
    static constexpr double kAspectRatio = 16.0 / 9.0;
    static constexpr int kLargestTileCount = 9;

    static WallLayout single() { return WallLayout(1); }
    static WallLayout fourUp() { return WallLayout(2); }
    static WallLayout nineUp() { return WallLayout(3); }
    // The layout with exactly this many tiles, if there is one.
    static std::optional<WallLayout> withTileCount(int tiles);
    // The smallest layout with room for this many cameras (the largest when none has).
    static WallLayout fitting(int cameras);
    static QVector<WallLayout> all() { return {single(), fourUp(), nineUp()}; }

    int columns() const { return m_columns; }
    int rows() const { return m_columns; }
    int tileCount() const { return m_columns * m_columns; }

    // The tiles' rectangles inside `area`, row by row; empty ones when the area is too small.
    QVector<QRect> tileRects(const QRect& area, int spacing) const;

    bool operator==(const WallLayout&) const = default;

private:
    explicit WallLayout(int columns) : m_columns(columns) {}

    int m_columns;
};

} // namespace merova
