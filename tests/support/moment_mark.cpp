/*
 * Reads a time back out of the grid of black and white cells drawn on a picture. Each cell is
 * first reduced to a mean grey level, the levels are turned into bits against a threshold taken
 * from the picture itself, and the rows are then checked and joined into one number. The cell
 * geometry and the start and parity rules come from the simulator's header, so writer and reader
 * share them. Any doubt at any stage gives no value rather than a wrong one.
 */
#include "moment_mark.h"

#include "sim/moment_mark.h"

#include <QImageReader>

#include <algorithm>
#include <array>
#include <cmath>

namespace merova::test {
namespace {

namespace mark = sim::moment_mark;

using Levels = std::array<std::array<double, mark::kColumns>, mark::kRows>;

// The mean grey level of the middle half of the rectangle; at least the pixel under its centre.
double meanGrey(const QImage& image, const QRectF& cell) {
    // Leaving out a quarter on each side keeps blur from scaling or compression at the cell's
    // edges out of the mean.
    const QRectF middle =
        cell.adjusted(cell.width() / 4, cell.height() / 4, -cell.width() / 4, -cell.height() / 4);
    // Pixel x has its centre at x + 0.5, and only pixels whose centre lies inside count. A middle
    // from 2.2 to 5.8 gives ceil(1.7) = 2 to floor(5.3) = 5.
    const int left = std::max(0, static_cast<int>(std::ceil(middle.left() - 0.5)));
    const int right = std::min(image.width() - 1, static_cast<int>(std::floor(middle.right() - 0.5)));
    const int top = std::max(0, static_cast<int>(std::ceil(middle.top() - 0.5)));
    const int bottom = std::min(image.height() - 1, static_cast<int>(std::floor(middle.bottom() - 0.5)));
    // In a small picture the middle may hold no pixel centre, which would leave nothing to divide
    // by.
    if (left > right || top > bottom) {
        const QPoint centre = cell.center().toPoint();
        return qGray(image.pixel(std::clamp(centre.x(), 0, image.width() - 1),
                                 std::clamp(centre.y(), 0, image.height() - 1)));
    }
    double sum = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            sum += qGray(image.pixel(x, y));
    }
    return sum / ((right - left + 1) * (bottom - top + 1));
}

// The cells' bits, or none when a cell is too close to the middle between black and white.
std::optional<std::array<std::array<bool, mark::kColumns>, mark::kRows>> cellBits(const Levels& levels) {
    double white = 0;
    double black = 0;
    // The start column has known colours, so it calibrates black and white for this picture.
    // Dividing by half the rows gives true means only while half of the start cells are white.
    for (int row = 0; row < mark::kRows; ++row)
        (mark::startCellIsWhite(row) ? white : black) += levels[row][0] / (mark::kRows / 2);
    constexpr double kMinContrast = 64;
    // Also turns away a corner where the supposed white is darker than the black, as the
    // difference is then negative.
    if (white - black < kMinContrast)
        return std::nullopt;
    // With white at 235 and black at 16 the threshold is 125.5 and the doubt 43.8, so a level
    // between 81.7 and 169.3 rejects the whole mark.
    const double threshold = (white + black) / 2;
    const double doubt = (white - black) / 5;
    std::array<std::array<bool, mark::kColumns>, mark::kRows> bits{};
    for (int row = 0; row < mark::kRows; ++row) {
        for (int column = 0; column < mark::kColumns; ++column) {
            if (std::abs(levels[row][column] - threshold) < doubt)
                return std::nullopt;
            bits[row][column] = levels[row][column] > threshold;
        }
    }
    return bits;
}

} // namespace

std::optional<qint64> readMomentMark(const QImage& frame) {
    if (frame.isNull())
        return std::nullopt;
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    Levels levels{};
    for (int row = 0; row < mark::kRows; ++row) {
        for (int column = 0; column < mark::kColumns; ++column)
            levels[row][column] = meanGrey(image, mark::cellRect(QSizeF(image.size()), column, row));
    }
    const auto bits = cellBits(levels);
    if (!bits)
        return std::nullopt;
    quint32 seconds = 0;
    for (int row = 0; row < mark::kRows; ++row) {
        const auto& cells = (*bits)[row];
        int byte = 0;
        // The first and last columns are the start and parity cells; those between hold the byte,
        // highest bit first.
        for (int column = 1; column < mark::kColumns - 1; ++column)
            byte = (byte << 1) | (cells[column] ? 1 : 0);
        if (cells[0] != mark::startCellIsWhite(row) ||
            cells[mark::kColumns - 1] != mark::parityCellIsWhite(byte))
            return std::nullopt;
        // The top row is the most significant: rows 1 and 2 in sequence give 1 * 256 + 2 = 258.
        seconds = (seconds << 8) | static_cast<quint32>(byte);
    }
    return static_cast<qint64>(seconds);
}

std::optional<qint64> readMomentMark(const QString& imagePath) {
    QImageReader reader(imagePath);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return readMomentMark(image);
}

} // namespace merova::test
