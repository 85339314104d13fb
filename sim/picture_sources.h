#pragma once

#include <QString>
#include <QVector>

namespace merova::sim {

// The frame format of every picture the service makes: small by default, so that a cold start is
// quick; the benchmarks ask for full HD.
struct PictureFormat {
    int width = 640;
    int height = 360;
    int rate = 15;

    bool operator==(const PictureFormat&) const = default;
};

// A moving test picture: an ffmpeg lavfi graph that makes endless frames in the service's format.
// Random sources have a fixed seed, so the same graph always makes the same frames.
struct PictureSource {
    QString name;
    QString graph;

    bool operator==(const PictureSource&) const = default;
};

// The sources, in the order the cameras take them by their position in the catalog, so that
// neighbouring tiles never show the same picture.
QVector<PictureSource> pictureSources(const PictureFormat& format = {});
PictureSource pictureSourceFor(qsizetype cameraIndex, const PictureFormat& format = {});

} // namespace merova::sim
