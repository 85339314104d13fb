#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdlib>
#include <ctime>

namespace merova::test {

// The name of a time zone where the local time is now between 12:00 and 13:00: Etc/GMT-N lies N
// hours east of UTC. Such zones keep no summer time, so a day there is always 24 hours long.
inline QByteArray zoneWhereTheDayIsHalfOver() {
    const int hoursWest = QDateTime::currentDateTimeUtc().time().hour() - 12;
    return QStringLiteral("Etc/GMT%1%2")
        .arg(hoursWest < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(std::abs(hoursWest))
        .toLatin1();
}

// Puts this process and the ones it starts, once, into a time zone where the local day is half
// over. A run just after midnight then still finds hours of today behind it, and no run sees its
// day end under it.
inline void useZoneWhereTheDayIsHalfOver() {
    static const bool placed = [] {
        qputenv("TZ", zoneWhereTheDayIsHalfOver());
        tzset();
        return true;
    }();
    Q_UNUSED(placed);
}

} // namespace merova::test
