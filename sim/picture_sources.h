#pragma once

#include <QString>
#include <QVector>

namespace merova::sim {

// The frame format of every picture the service makes.
inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 360;
inline constexpr int kPictureRate = 15;

// A moving test picture: an ffmpeg lavfi graph that makes endless frames in the format above. Random
// sources have a fixed seed, so the same graph always makes the same frames.
struct PictureSource {
    QString name;
    QString graph;

    bool operator==(const PictureSource&) const = default;
};

// The sources, in the order the cameras take them by their position in the catalog, so that
// neighbouring tiles never show the same picture.
const QVector<PictureSource>& pictureSources();
const PictureSource& pictureSourceFor(qsizetype cameraIndex);

} // namespace merova::sim
