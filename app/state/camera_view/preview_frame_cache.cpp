/*
 * Keeps decoded preview frames under a camera-and-slot key, so a second visit to a slot needs no
 * fetch.
 */
#include "state/camera_view/preview_frame_cache.h"

namespace merova {

PreviewFrameCache::PreviewFrameCache(qsizetype budgetBytes) : m_frames(budgetBytes) {}

QString PreviewFrameCache::keyOf(const QString& cameraId, qint64 slot) {
    return cameraId + QLatin1Char('/') + QString::number(slot);
}

std::optional<QImage> PreviewFrameCache::find(const QString& cameraId, qint64 slot) const {
    if (const QImage* frame = m_frames.object(keyOf(cameraId, slot)))
        return *frame;
    return std::nullopt;
}

void PreviewFrameCache::insert(const QString& cameraId, qint64 slot, const QImage& frame) {
    // The cache owns this copy, and drops it at once when it alone exceeds the budget.
    m_frames.insert(keyOf(cameraId, slot), new QImage(frame), frame.sizeInBytes());
}

} // namespace merova
