/*
 * Works out a tile grid once, in the constructor, and answers questions about positions from the
 * stored numbers. The columns follow from the width, the tile size from the columns and the rows
 * from the count, so the order of the steps matters. A new width or count needs a new object.
 */
#include "utilities/grid_layout_math.h"

#include <algorithm>
#include <cmath>

namespace merova {

GridLayoutMath::GridLayoutMath(double width, int count) : m_count(std::max(0, count)) {
    const double usableWidth = std::max(0.0, width);
    // The fewest columns that keep every tile within the largest width.
    m_columns =
        std::max(1, static_cast<int>(std::ceil((usableWidth + kSpacing) / (kMaxTileWidth + kSpacing))));
    // Width 1000 gives ceil(1010 / 510) = 2 columns and tiles of (1000 - 10) / 2 = 495. Width 500
    // gives one column of exactly 500.
    m_tileWidth = std::max(0.0, (usableWidth - kSpacing * (m_columns - 1)) / m_columns);
    m_tileHeight = m_tileWidth / kAspectRatio;
    // Rounds up: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows, and no tiles give 0.
    m_rows = (m_count + m_columns - 1) / m_columns;
}

double GridLayoutMath::contentHeight() const {
    return m_rows == 0 ? 0.0 : m_rows * m_tileHeight + (m_rows - 1) * kSpacing;
}

QRectF GridLayoutMath::tileRect(int index) const {
    const int row = index / m_columns;
    const int column = index % m_columns;
    return {column * (m_tileWidth + kSpacing), row * (m_tileHeight + kSpacing), m_tileWidth, m_tileHeight};
}

int GridLayoutMath::indexAt(double x, double y) const {
    // Negative points are refused first because the casts below round toward zero and would put x
    // = -3 into column 0.
    if (x < 0 || y < 0 || m_tileHeight <= 0)
        return -1;
    const int column = static_cast<int>(x / (m_tileWidth + kSpacing));
    const int row = static_cast<int>(y / (m_tileHeight + kSpacing));
    if (column >= m_columns || row >= m_rows)
        return -1;
    // A cell includes the gap after its tile, and the last row may be partly filled, so both the
    // count and the rectangle are checked.
    const int index = row * m_columns + column;
    return index < m_count && tileRect(index).contains(x, y) ? index : -1;
}

std::pair<int, int> GridLayoutMath::indexRange(double top, double bottom) const {
    if (m_count == 0 || m_tileHeight <= 0 || bottom <= top)
        return {0, 0};
    // With tiles 270 high, top 300 and bottom 600, the pitch is 280 and the rows run from
    // floor(1.07) = 1 to ceil(2.14) = 3. Two columns then give {2, 6}, cut to the count.
    const double pitch = m_tileHeight + kSpacing;
    const int firstRow = std::clamp(static_cast<int>(std::floor(std::max(0.0, top) / pitch)), 0, m_rows);
    const int lastRow = std::clamp(static_cast<int>(std::ceil(bottom / pitch)), 0, m_rows);
    return {std::min(firstRow * m_columns, m_count), std::min(lastRow * m_columns, m_count)};
}

} // namespace merova
