#pragma once

#include "models/http/get/dvr_daily_response_model.h"

#include <QDateTime>
#include <QVector>

namespace merova {

// A day's recorded ranges as instants, worked out once per list. Turning a range into a local
// date-time asks the C library for the zone each time, and a day of a thousand ranges made every
// tick of the play position and every question "is this moment recorded?" cost milliseconds.
class RecordedSpans {
public:
    // From the start of a range to its end, in milliseconds since the epoch.
    struct Span {
        qint64 start = 0;
        qint64 end = 0;
    };

    RecordedSpans() = default;
    explicit RecordedSpans(const DvrDailyResponseModel& record);

    // In the list's order; a range without its start or length, or whose start or end a date-time
    // cannot hold, is left out. A negative length gives an end before the start.
    const QVector<Span>& spans() const { return m_spans; }
    // Whether the moment lies strictly inside one of them; found by halving.
    bool contains(const QDateTime& moment) const;
    // The same for a moment in milliseconds since the epoch.
    bool contains(qint64 msecsSinceEpoch) const;

    static QDateTime startOf(const Span& span) { return QDateTime::fromMSecsSinceEpoch(span.start); }
    static QDateTime endOf(const Span& span) { return QDateTime::fromMSecsSinceEpoch(span.end); }

private:
    QVector<Span> m_spans;
    // The starts in ascending order, and at each the furthest end of the spans that start there or
    // before: a moment lies inside one when the furthest end of those that start before it lies
    // after it.
    QVector<qint64> m_starts;
    QVector<qint64> m_furthestEnds;
};

} // namespace merova
