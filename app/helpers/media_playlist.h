#pragma once

#include <QByteArray>
#include <QUrl>

#include <optional>
#include <vector>

namespace merova {

// One segment of an HLS media playlist, placed on the wall clock: seconds since 1970-01-01 UTC.
struct MediaSegment {
    QUrl url;
    double start = 0;
    double duration = 0;
    // The fMP4 initialization section that must precede the segment's bytes, if the playlist names one.
    std::optional<QUrl> initSection;

    double end() const { return start + duration; }
};

// The segments of an HLS media playlist (a recording's DVR playlist) with the moments they show.
// A segment starts where "#EXT-X-PROGRAM-DATE-TIME" before it says, else where the one before it
// ended; the first one without a date starts at the moment the playlist was asked from.
class MediaPlaylist final {
public:
    // Nothing for a text that is no media playlist, names no segment, or splits segments into byte
    // ranges (not read here). URLs are resolved against `base`, the playlist's own URL.
    static std::optional<MediaPlaylist> parse(const QByteArray& text, const QUrl& base, double askedFrom);

    const std::vector<MediaSegment>& segments() const { return m_segments; }
    // The segment whose span [start, end) holds the moment, if any.
    const MediaSegment* segmentAt(double moment) const;
    // "#EXT-X-ENDLIST": the playlist grows no more.
    bool ended() const { return m_ended; }

private:
    std::vector<MediaSegment> m_segments;
    bool m_ended = false;
};

} // namespace merova
