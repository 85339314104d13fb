#include "state/camera_view/local_times.h"

#include <QDateTime>

#include <limits>

namespace merova {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kSecondsPerMinute = 60;
// The furthest instant a date-time holds, in seconds either side of the epoch.
constexpr qint64 kLatest = std::numeric_limits<qint64>::max() / 1000 - kSecondsPerDay;

} // namespace

std::optional<LocalMoment> LocalTimes::at(qint64 secondsSinceEpoch) {
    if (secondsSinceEpoch < -kLatest || secondsSinceEpoch > kLatest)
        return std::nullopt;
    if (!m_zone.isValid()) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch);
        if (!local.isValid())
            return std::nullopt;
        return LocalMoment{LocalMoment::dayOf(local.date()), local.time().msecsSinceStartOfDay() / 1000};
    }
    if (secondsSinceEpoch < m_from || secondsSinceEpoch >= m_to)
        lookUp(secondsSinceEpoch);
    const qint64 local = secondsSinceEpoch + m_offset;
    if (local < -kLatest || local > kLatest)
        return std::nullopt;
    const qint64 day = floorDiv(local, kSecondsPerDay);
    return LocalMoment{day, static_cast<int>(local - day * kSecondsPerDay)};
}

std::optional<qint64> LocalTimes::minuteStart(qint64 secondsSinceEpoch) {
    if (!m_zone.isValid() || (!m_zone.hasTransitions() && m_zone.hasDaylightTime()) || !at(secondsSinceEpoch))
        return std::nullopt;
    const qint64 local = secondsSinceEpoch + m_offset;
    const qint64 localMinute = floorDiv(local, kSecondsPerMinute) * kSecondsPerMinute;
    const qint64 start = localMinute - m_offset;
    // The zone shows that minute twice when, read under the offset of the stretch before, it falls
    // before this stretch's start, or, read under the offset of the stretch after, after its end.
    const bool shownBefore = m_offsetBefore != m_offset && localMinute - m_offsetBefore < m_from;
    const bool shownAfter = m_offsetAfter != m_offset && localMinute - m_offsetAfter >= m_to;
    if (start < m_from || shownBefore || shownAfter)
        return std::nullopt;
    return start;
}

void LocalTimes::lookUp(qint64 secondsSinceEpoch) {
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC);
    m_offset = m_zone.offsetFromUtc(instant);
    m_offsetBefore = m_offset;
    m_offsetAfter = m_offset;
    m_from = std::numeric_limits<qint64>::min();
    m_to = std::numeric_limits<qint64>::max();
    if (!m_zone.hasTransitions()) {
        // A zone without transitions keeps one offset, unless it has summer time that it cannot
        // tell the dates of: then the offset holds for this instant only.
        if (m_zone.hasDaylightTime()) {
            m_from = secondsSinceEpoch;
            m_to = secondsSinceEpoch + 1;
        }
        return;
    }
    // A transition at the instant itself starts its stretch.
    const QTimeZone::OffsetData before = m_zone.previousTransition(instant.addSecs(1));
    if (before.atUtc.isValid()) {
        m_from = before.atUtc.toSecsSinceEpoch();
        m_offsetBefore = m_zone.offsetFromUtc(before.atUtc.addSecs(-1));
    }
    const QTimeZone::OffsetData after = m_zone.nextTransition(instant);
    if (after.atUtc.isValid()) {
        m_to = after.atUtc.toSecsSinceEpoch();
        m_offsetAfter = after.offsetFromUtc;
    }
}

} // namespace merova
