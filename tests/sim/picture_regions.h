#pragma once

#include <QImage>
#include <QRect>

#include <cstdlib>

namespace merova::test {

// A quarter of a picture of the given size.
inline QRect quadrant(const QSize& size, Qt::Corner corner) {
    const int width = size.width() / 2;
    const int height = size.height() / 2;
    const bool right = corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner;
    const bool bottom = corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner;
    return QRect(right ? size.width() - width : 0, bottom ? size.height() - height : 0, width, height);
}

// The mean absolute difference of the colour channels of two pictures within the region, from 0
// (the same pixels) to 255; -1 when the pictures differ in size.
inline double meanDifference(const QImage& a, const QImage& b, const QRect& region) {
    if (a.size() != b.size() || a.isNull())
        return -1;
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * region.width() * region.height());
}

} // namespace merova::test
