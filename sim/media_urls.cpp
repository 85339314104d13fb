/*
 * Puts ids into fixed paths below the origin. The live, clip, segment and picture paths must stay
 * in step with the patterns MediaRoutes registers.
 */
#include "sim/media_urls.h"

namespace merova::sim {

QString MediaUrls::live(const QString& cameraId) const {
    return QStringLiteral("%1/hls/%2/live.m3u8").arg(m_origin, cameraId);
}

QString MediaUrls::liveDvr(const QString& cameraId) const {
    return QStringLiteral("%1/hls/%2/live-dvr.m3u8").arg(m_origin, cameraId);
}

QString MediaUrls::thumbnail(const QString& cameraId) const {
    return QStringLiteral("%1/images/thumbnails/%2.jpg").arg(m_origin, cameraId);
}

QString MediaUrls::avatar(const QString& userId) const {
    return QStringLiteral("%1/images/avatars/%2.jpg").arg(m_origin, userId);
}

QString MediaUrls::clip(const QString& clipId) const {
    return QStringLiteral("%1/clips/%2.mp4").arg(m_origin, clipId);
}

QString MediaUrls::clipPlaylist(const QString& clipId) const {
    return QStringLiteral("%1/hls/clips/%2.m3u8").arg(m_origin, clipId);
}

SegmentUri MediaUrls::segments(const QString& cameraId) const {
    // The prefix is captured by value, so the function outlives this object and keeps the origin
    // of this moment. For camera "7", index 42 gives a path ending in /hls/7/seg-42.ts.
    return [prefix = QStringLiteral("%1/hls/%2/seg-").arg(m_origin, cameraId)](std::int64_t index) {
        return prefix + QString::number(index) + QStringLiteral(".ts");
    };
}

} // namespace merova::sim
