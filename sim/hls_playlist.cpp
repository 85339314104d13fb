/*
 * Turns moments and recorded spans into HLS playlist text, using segment numbers counted from the
 * epoch as the common currency. SegmentLoop maps a moment to its segment, its loop file and its
 * MPEG-TS time. A live playlist needs only the current time, while a recorded one first turns its
 * spans into pieces and then writes one entry per piece. Nothing is stored between calls, so equal
 * arguments give equal text as long as the URI callback does too.
 */
#include "sim/hls_playlist.h"

#include <QDateTime>

namespace merova::sim {
namespace {

// Rounds toward minus infinity, where plain division rounds toward zero: with b = 2, a = -1 gives
// -1, not 0. Moments before the epoch thus keep segments of full length. b must be positive.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

QString programDateTime(std::int64_t moment) {
    return QStringLiteral("#EXT-X-PROGRAM-DATE-TIME:%1\n")
        .arg(QDateTime::fromSecsSinceEpoch(moment, Qt::UTC).toString(Qt::ISODateWithMs));
}

QString header(const SegmentLoop& loop, std::int64_t firstIndex) {
    return QStringLiteral("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:%1\n#EXT-X-MEDIA-SEQUENCE:%2\n")
        .arg(loop.seconds)
        .arg(firstIndex);
}

QString segment(const SegmentLoop& loop, std::int64_t index, const SegmentUri& uri) {
    return QStringLiteral("#EXTINF:%1.000,\n%2\n").arg(loop.seconds).arg(uri(index));
}

} // namespace

std::int64_t SegmentLoop::indexAt(std::int64_t moment) const {
    return floorDiv(moment, seconds);
}

// The remainder of a negative index is negative in C++; adding count and reducing again brings it
// into 0 to count - 1. With 6 files, index -1 gives -1 + 6 = 5.
int SegmentLoop::fileOf(std::int64_t index) const {
    return static_cast<int>(((index % count) + count) % count);
}

double SegmentLoop::clockOf(std::int64_t moment) {
    const std::int64_t ticks = ((moment * kTicksPerSecond) % kClockTicks + kClockTicks) % kClockTicks;
    return static_cast<double>(ticks) / kTicksPerSecond;
}

QString livePlaylist(const SegmentLoop& loop, std::int64_t now, int window, const SegmentUri& uri) {
    // The segment holding now is still running, so the window ends one earlier. With 2-second
    // segments, now = 101 and a window of 5, indexAt gives 50 and the playlist lists 45 to 49.
    const std::int64_t last = loop.indexAt(now) - 1;
    const std::int64_t first = last - window + 1;
    QString text = header(loop, first) + programDateTime(first * loop.seconds);
    for (std::int64_t index = first; index <= last; ++index)
        text += segment(loop, index, uri);
    return text;
}

std::vector<SegmentPiece> recordedSegments(const SegmentLoop& loop, const std::vector<Span>& spans) {
    std::vector<SegmentPiece> pieces;
    for (const Span& span : spans) {
        // Spans may meet inside one segment, so each starts no earlier than the segment after the
        // last one taken. With 2-second segments, the span 3 to 7 gives segments 1, 2 and 3, the
        // first from second 3; a following span 7 to 9 then adds only segment 4.
        const std::int64_t next = pieces.empty() ? INT64_MIN : pieces.back().index + 1;
        const std::int64_t begin = std::max(loop.indexAt(span.from), next);
        // The end of a span is exclusive: one ending at 8 stops with segment 3 and does not touch
        // segment 4.
        const std::int64_t end = loop.indexAt(span.to - 1);
        for (std::int64_t index = begin; index <= end; ++index)
            pieces.push_back({index, std::max(index * loop.seconds, span.from)});
    }
    return pieces;
}

std::optional<QString> recordedPlaylist(const SegmentLoop& loop, const std::vector<Span>& spans,
                                        const SegmentUri& uri) {
    const std::vector<SegmentPiece> pieces = recordedSegments(loop, spans);
    if (pieces.empty())
        return std::nullopt;
    QString body;
    std::optional<std::int64_t> previous;
    for (const SegmentPiece& piece : pieces) {
        const std::int64_t start = piece.index * loop.seconds;
        if (!previous)
            body += programDateTime(piece.from);
        else if (piece.index != *previous + 1)
            body += QStringLiteral("#EXT-X-DISCONTINUITY\n") + programDateTime(piece.from);
        // The length is what remains after the cut: segment 1 of 2 seconds, started at 3, lasts 2
        // + 2 - 3 = 1. The URI and its suffix go in through one arg call, so a percent sign in the
        // URI is not taken for a place marker.
        body += QStringLiteral("#EXTINF:%1.000,\n%2%3\n")
                    .arg(start + loop.seconds - piece.from)
                    .arg(uri(piece.index),
                         piece.from == start ? QString() : QStringLiteral("?from=%1").arg(piece.from));
        previous = piece.index;
    }
    return header(loop, pieces.front().index) + QStringLiteral("#EXT-X-PLAYLIST-TYPE:VOD\n") + body +
           QStringLiteral("#EXT-X-ENDLIST\n");
}

} // namespace merova::sim
