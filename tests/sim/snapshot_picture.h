#pragma once

#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>

namespace merova::test {

// Whether the file is a PNG of `size` that shows a picture: over a grid of samples its mean grey
// level is above a small floor and its grey levels spread, so neither a black nor a flat frame.
inline ::testing::AssertionResult isPictureFile(const QString& path, QSize size) {
    QImageReader reader(path);
    if (reader.format() != "png")
        return ::testing::AssertionFailure() << path.toStdString() << " is no PNG";
    const QImage image = reader.read();
    if (image.isNull())
        return ::testing::AssertionFailure()
               << path.toStdString() << ": " << reader.errorString().toStdString();
    if (image.size() != size)
        return ::testing::AssertionFailure() << "size " << image.width() << "x" << image.height();
    double sum = 0;
    int darkest = 255;
    int brightest = 0;
    int samples = 0;
    for (int y = 0; y < image.height(); y += 8) {
        for (int x = 0; x < image.width(); x += 8) {
            const int grey = qGray(image.pixel(x, y));
            sum += grey;
            darkest = std::min(darkest, grey);
            brightest = std::max(brightest, grey);
            ++samples;
        }
    }
    const double mean = sum / samples;
    if (mean <= 12.0 || brightest - darkest <= 30)
        return ::testing::AssertionFailure()
               << "no picture: mean grey " << mean << ", from " << darkest << " to " << brightest;
    return ::testing::AssertionSuccess();
}

} // namespace merova::test
