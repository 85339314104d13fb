#pragma once

#include "sim/recording_timeline.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace merova::sim {

// The picture of a camera is a short loop of equal segments. Segment n (counted from the epoch)
// covers [n * seconds, (n + 1) * seconds) of wall-clock time and shows file n mod count. Its
// timestamps are the wall clock's on the 90 kHz MPEG-TS clock, which wraps every 2^33 ticks (about
// 26.5 hours) as a camera's does: they run on from segment to segment and across the wrap, which
// demuxers undo. A clock that went back to 0 at another moment would be taken for a wrap and
// moved on by 26.5 hours. Only a gap in a recording is a discontinuity.
struct SegmentLoop {
    static constexpr std::int64_t kClockTicks = std::int64_t{1} << 33;
    static constexpr std::int64_t kTicksPerSecond = 90000;

    int seconds = 2;
    int count = 6;

    std::int64_t indexAt(std::int64_t moment) const;
    int fileOf(std::int64_t index) const;
    // The timestamp of the moment on the MPEG-TS clock, in seconds.
    static double clockOf(std::int64_t moment);
};

using SegmentUri = std::function<QString(std::int64_t index)>;

// A sliding window of the last `window` complete segments before now.
QString livePlaylist(const SegmentLoop& loop, std::int64_t now, int window, const SegmentUri& uri);

// A segment from the moment `from` on: its start, or a later second where a recording starts
// inside it, so that a playlist shows first the moment it was asked for.
struct SegmentPiece {
    std::int64_t index = 0;
    std::int64_t from = 0;

    auto operator<=>(const SegmentPiece&) const = default;
};

// Every segment that overlaps the spans, in order, each once; a segment where a span starts is cut
// to start with it, unless an earlier span already holds it.
std::vector<SegmentPiece> recordedSegments(const SegmentLoop& loop, const std::vector<Span>& spans);

// A finished playlist of the recorded segments of the spans, in order; gaps between spans are
// marked as discontinuities. A segment cut at its start lasts as long as is left of it, and its URI
// names where it starts ("?from=<seconds since the epoch>"). None when no segment overlaps.
std::optional<QString> recordedPlaylist(const SegmentLoop& loop, const std::vector<Span>& spans,
                                        const SegmentUri& uri);

} // namespace merova::sim
