#pragma once

#include <QDate>
#include <QTimeZone>
#include <QtGlobal>

#include <optional>

namespace merova {

// The quotient rounded down, also for a negative value: the day, minute or second an instant lies in.
constexpr qint64 floorDiv(qint64 value, qint64 divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// A local moment: the day (days since 1970-01-01) and the second of that day in the machine's zone.
struct LocalMoment {
    qint64 day = 0;
    int secondOfDay = 0;

    int minuteOfDay() const { return secondOfDay / 60; }
    QDate date() const { return QDate::fromJulianDay(kJulianDayOfEpoch + day); }
    int dayOfMonth() const { return date().day(); }

    static qint64 dayOf(const QDate& date) { return date.toJulianDay() - kJulianDayOfEpoch; }

    static constexpr qint64 kJulianDayOfEpoch = 2440588;
};

// The local moments of many instants at the cost of a few zone lookups: the zone's offset holds from
// one of its transitions to the next, so it is looked up again only for an instant outside the
// stretch of the last lookup. A day of a thousand ranges took most of a paint, and the first jump to
// a recording most of a frame, when every instant asked the C library.
class LocalTimes {
public:
    // Nothing where a date-time cannot hold the instant.
    std::optional<LocalMoment> at(qint64 secondsSinceEpoch);
    // The instant at which the local minute of the instant starts, when no other instant shows that
    // minute's first second (that is, away from a transition that repeats it) and no transition lies
    // between the two. Nothing otherwise, and for a zone whose transitions are unknown: there the
    // answer depends on how a local time is resolved, which a date-time decides.
    std::optional<qint64> minuteStart(qint64 secondsSinceEpoch);

private:
    void lookUp(qint64 secondsSinceEpoch);

    QTimeZone m_zone = QTimeZone::systemTimeZone();
    // The stretch of the last lookup, [m_from, m_to), its offset, and the offsets just before and
    // just after it (its own where it has no end on that side).
    qint64 m_from = 1;
    qint64 m_to = 0;
    int m_offset = 0;
    int m_offsetBefore = 0;
    int m_offsetAfter = 0;
};

} // namespace merova
