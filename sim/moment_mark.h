#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>

namespace merova::sim {

// The moment a picture stands for, as blocks a program reads back from any frame, even one scaled
// down to a small preview or coded by a video encoder: a grid of 10 × 4 square cells, black or
// white, on a black plate in the bottom right corner.
//
// Each row holds one byte of the seconds since the epoch (unsigned 32 bits), the most significant
// byte in the top row: column 0 is the row's start cell (white in rows 0 and 2, black in rows 1
// and 3), columns 1 to 8 the byte's bits from the highest, white for 1, and column 9 the row's odd
// parity (white when the byte has an even number of ones), so no row is all black.
//
// The sizes follow the frame's height H: a cell is H / 24 on each side, the grid's right and bottom
// edges lie one cell inside the frame's, and the plate reaches half a cell beyond the grid. Every
// edge is placed on its own from the frame's bottom right corner, so rounding never adds up.
namespace moment_mark {

inline constexpr int kColumns = 10;
inline constexpr int kRows = 4;
inline constexpr double kCellsPerHeight = 24.0;
inline constexpr double kMarginCells = 1.0;
inline constexpr double kPlateCells = 0.5;

inline bool startCellIsWhite(int row) {
    return row % 2 == 0;
}

inline int byteOfRow(std::uint32_t seconds, int row) {
    return static_cast<int>((seconds >> (8 * (kRows - 1 - row))) & 0xffu);
}

inline bool parityCellIsWhite(int byte) {
    int ones = 0;
    for (int bit = 0; bit < 8; ++bit)
        ones += (byte >> bit) & 1;
    return ones % 2 == 0;
}

// Whether the cell at the column and row is white in the mark of `seconds`.
inline bool cellIsWhite(std::uint32_t seconds, int column, int row) {
    const int byte = byteOfRow(seconds, row);
    if (column == 0)
        return startCellIsWhite(row);
    if (column == kColumns - 1)
        return parityCellIsWhite(byte);
    return ((byte >> (8 - column)) & 1) != 0;
}

// The cell's rectangle in a frame of the size, in the frame's pixels (not rounded).
inline QRectF cellRect(QSizeF frame, int column, int row) {
    const double cell = frame.height() / kCellsPerHeight;
    const double right = frame.width() - kMarginCells * cell;
    const double bottom = frame.height() - kMarginCells * cell;
    return QRectF(right - (kColumns - column) * cell, bottom - (kRows - row) * cell, cell, cell);
}

// The black plate under the grid.
inline QRectF plateRect(QSizeF frame) {
    const double cell = frame.height() / kCellsPerHeight;
    const QRectF grid = cellRect(frame, 0, 0).united(cellRect(frame, kColumns - 1, kRows - 1));
    return grid.adjusted(-kPlateCells * cell, -kPlateCells * cell, kPlateCells * cell, kPlateCells * cell);
}

} // namespace moment_mark

// The ffmpeg filters (a comma-separated chain of drawbox) that draw the mark on frames of the size
// for `seconds` whole seconds from `origin`: a frame at time t shows origin + floor(t).
QString momentMarkFilters(std::int64_t origin, int seconds, QSizeF frame);

} // namespace merova::sim
