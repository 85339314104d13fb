/*
 * Chooses a square grid by tile or camera count and divides an area into its cells. Both lookups
 * walk all(), and fitting() relies on its order from smallest to largest.
 */
#include "state/wall/wall_layout.h"

#include <algorithm>
#include <cmath>

namespace merova {

std::optional<WallLayout> WallLayout::withTileCount(int tiles) {
    for (const WallLayout& layout : all()) {
        if (layout.tileCount() == tiles)
            return layout;
    }
    return std::nullopt;
}

WallLayout WallLayout::fitting(int cameras) {
    for (const WallLayout& layout : all()) {
        // Five cameras pass over 1 and 4 and get 9 tiles; zero cameras get the single tile.
        if (layout.tileCount() >= cameras)
            return layout;
    }
    return nineUp();
}

QVector<QRect> WallLayout::tileRects(const QRect& area, int spacing) const {
    const int gaps = (m_columns - 1) * spacing;
    // Spacing can exceed a small area, so the room is held at 0 or more.
    const int widthRoom = std::max(0, (area.width() - gaps) / m_columns);
    const int heightRoom = std::max(0, (area.height() - gaps) / m_columns);
    // The widest 16:9 cell that fits both ways; whole pixels, rounded down, so cells never meet.
    const int width = std::min(widthRoom, static_cast<int>(std::floor(heightRoom * kAspectRatio)));
    // Height follows from the chosen width. A 1000x1000 area with 2 columns and spacing 10 has
    // room for 495 each way, giving cells of 495x278.
    const int height = std::min(heightRoom, static_cast<int>(std::floor(width / kAspectRatio)));
    const int left = area.left() + (area.width() - (m_columns * width + gaps)) / 2;
    const int top = area.top() + (area.height() - (m_columns * height + gaps)) / 2;
    QVector<QRect> rects;
    rects.reserve(tileCount());
    for (int row = 0; row < m_columns; ++row) {
        for (int column = 0; column < m_columns; ++column)
            rects.append(
                QRect(left + column * (width + spacing), top + row * (height + spacing), width, height));
    }
    return rects;
}

} // namespace merova
