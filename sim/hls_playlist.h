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
// timestamps are the wall clock's within the UTC day, so they run on from segment to segment and go
// back to 0 once a day (an MPEG-TS clock would wrap after 26.5 hours anyway): a discontinuity
// precedes every segment that starts a day.
struct SegmentLoop {
    static constexpr std::int64_t kClockPeriod = 86400;

    int seconds = 2;
    int count = 6;

    std::int64_t indexAt(std::int64_t moment) const;
    int fileOf(std::int64_t index) const;
    // The timestamp of the moment, in seconds.
    static std::int64_t clockOf(std::int64_t moment);
    // Whether the clock starts again with the segment.
    bool clockRestartsAt(std::int64_t index) const;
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
