#pragma once

#include "sim/hls_playlist.h"
#include "sim/picture_sources.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace merova::sim {

// Makes the segments as they are served: the loop's segment files of a picture with the moment
// they stand for burned in at the bottom right, the local date and time to the second
// (PictureLayout) and the machine-readable mark in the corner (moment_mark.h). A frame t seconds
// into a piece that starts at `from` shows the moment from + t.
//
// One ffmpeg run makes a piece and the segments after it up to the end of its pass through the
// loop: starting ffmpeg costs more than coding a few seconds, and a player asks for them next. The
// timestamps are the moments' own on the loop's clock (SegmentLoop::clockOf), so a playlist's
// position runs on with the recording, and a piece cut at its start keeps its place.
class MomentEncoder final {
public:
    // The loop's file n, or none when it does not exist.
    using LoopFile = std::function<std::optional<QString>(int file)>;

    MomentEncoder(SegmentLoop loop, PictureFormat format, QString ffmpeg = QStringLiteral("ffmpeg"));

    // The MPEG-TS bytes of `first` and of up to `count` - 1 following segments, fewer where the loop
    // wraps, in order. None, with the reason in *error, when a file is missing or ffmpeg fails.
    std::optional<std::vector<QByteArray>> encode(const LoopFile& loopFile, SegmentPiece first, int count,
                                                  QString* error) const;

    const SegmentLoop& loop() const { return m_loop; }

private:
    QStringList arguments(SegmentPiece first, int count) const;

    SegmentLoop m_loop;
    PictureFormat m_format;
    QString m_ffmpeg;
};

} // namespace merova::sim
