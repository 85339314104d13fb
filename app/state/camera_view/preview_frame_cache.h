#pragma once

#include <QCache>
#include <QImage>
#include <QString>

#include <optional>

namespace merova {

// The timeline preview's frames, per camera and slot of the recording, kept across camera views.
// Bounded by the bytes of its pictures: past the budget the least recently used frames go first.
class PreviewFrameCache final {
public:
    // About 145 frames of 160 x 90.
    static constexpr qsizetype kDefaultBudget = 8 * 1024 * 1024;

    explicit PreviewFrameCache(qsizetype budgetBytes = kDefaultBudget);

    std::optional<QImage> find(const QString& cameraId, qint64 slot) const;
    void insert(const QString& cameraId, qint64 slot, const QImage& frame);

    qsizetype count() const { return m_frames.count(); }
    qsizetype bytes() const { return m_frames.totalCost(); }
    qsizetype budget() const { return m_frames.maxCost(); }

private:
    static QString keyOf(const QString& cameraId, qint64 slot);

    // QCache's lookup counts as a use, so finding is not const for it.
    mutable QCache<QString, QImage> m_frames;
};

} // namespace merova
