#pragma once

#include <QDateTime>
#include <QString>

namespace merova {

// The URL forms of the service's HLS playlists.
class StreamHelper final {
public:
    StreamHelper() = delete;

    // The playlist of an hour of recording from start: every ".m3u8" of the live URL becomes
    // "-<start>-3600.m3u8".
    static QString generateDvrPlaybackUrl(const QString& liveUrl, const QString& start);

    // The start of a DVR playlist for a moment: whole seconds since 1970-01-01 UTC, in decimal.
    static QString dvrStartOf(const QDateTime& moment);
};

} // namespace merova
