#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace merova::test {

// The moment a merova-sim picture stands for, read from the mark in its bottom right corner (see
// sim/moment_mark.h): seconds since the epoch. The image is a whole frame, at any size as long as
// it keeps the frame's aspect (a snapshot, a preview scaled down to 160 × 90). None when the corner
// holds no readable mark: too little contrast, a cell neither black nor white, a start cell or a
// parity cell wrong.
std::optional<qint64> readMomentMark(const QImage& frame);
// The same from an image file (PNG, JPEG, ...); none when it cannot be read.
std::optional<qint64> readMomentMark(const QString& imagePath);

} // namespace merova::test
