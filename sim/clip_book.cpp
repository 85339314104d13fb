/*
 * Keeps clips in memory in creation order and works out their status from the time the caller
 * passes in, so no timer or update has to turn a clip ready. Additions take their ids from one
 * counter, and the mutex covers counter and list together; lookups hand out copies, which stay
 * valid after the lock is released.
 */
#include "sim/clip_book.h"

namespace merova::sim {

int Clip::statusAt(std::int64_t now) const {
    if (fixedStatus)
        return *fixedStatus;
    // The bound is inclusive: with a delay of 30, a clip created at 1000 is processing at 1029 and
    // ready at 1030.
    return now >= readyAt ? clip_status::kReady : clip_status::kProcessing;
}

ClipBook::ClipBook(std::int64_t readyDelaySeconds) : m_readyDelay(readyDelaySeconds) {}

Clip ClipBook::create(const QString& cameraId, std::int64_t from, std::int64_t to, std::int64_t now) {
    std::lock_guard lock(m_mutex);
    Clip clip{nextId(), cameraId, from, to, now, now + m_readyDelay, std::nullopt, QString()};
    m_clips.push_back(clip);
    return clip;
}

void ClipBook::addEarlier(const QString& cameraId, std::int64_t from, std::int64_t to, std::int64_t readyAt) {
    std::lock_guard lock(m_mutex);
    m_clips.push_back({nextId(), cameraId, from, to, to, readyAt, std::nullopt, QString()});
}

void ClipBook::addFixed(const QString& cameraId, std::int64_t from, std::int64_t to, int status,
                        const QString& statusName, std::int64_t now) {
    std::lock_guard lock(m_mutex);
    m_clips.push_back({nextId(), cameraId, from, to, now, now, status, statusName});
}

std::vector<Clip> ClipBook::list(const QString& cameraId) const {
    std::lock_guard lock(m_mutex);
    std::vector<Clip> clips;
    for (const auto& clip : m_clips) {
        if (clip.cameraId == cameraId)
            clips.push_back(clip);
    }
    return clips;
}

std::optional<Clip> ClipBook::find(const QString& id) const {
    std::lock_guard lock(m_mutex);
    for (const auto& clip : m_clips) {
        if (clip.id == id)
            return clip;
    }
    return std::nullopt;
}

// Call with m_mutex held; it cannot take the lock itself, since the mutex is not recursive.
QString ClipBook::nextId() {
    return QStringLiteral("clip-%1").arg(++m_counter);
}

} // namespace merova::sim
