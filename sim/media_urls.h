#pragma once

#include "sim/hls_playlist.h"

#include <QString>

namespace merova::sim {

// The absolute URLs of the service's playlists, segments and pictures, as the records carry them.
// The origin is known once the port is bound; it is set before the first request is served.
class MediaUrls final {
public:
    void setOrigin(QString origin) { m_origin = std::move(origin); }
    const QString& origin() const { return m_origin; }

    QString live(const QString& cameraId) const;
    QString liveDvr(const QString& cameraId) const;
    QString thumbnail(const QString& cameraId) const;
    QString avatar(const QString& userId) const;
    // A finished clip's MP4 file: the "fileUrl" of the clip records.
    QString clip(const QString& clipId) const;
    // A clip's HLS playlist over the camera's segments.
    QString clipPlaylist(const QString& clipId) const;
    // Absolute, so that a clip's playlist under /hls/clips/ can name the camera's segments.
    SegmentUri segments(const QString& cameraId) const;

private:
    QString m_origin;
};

} // namespace merova::sim
