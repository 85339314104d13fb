/*
 * Turns a day's list of ranges into millisecond spans once, in the constructor, and answers from
 * them whether a moment was recorded. The spans stay in list order, while a sorted copy feeds two
 * parallel arrays of starts and running furthest ends. A lookup then needs one binary search, even
 * where spans overlap.
 */
#include "state/camera_view/recorded_spans.h"

#include <QtNumeric>

#include <algorithm>
#include <optional>
#include <utility>

namespace merova {

namespace {

// Instants that a local date-time surely holds (the epoch to the end of year 9999): for these the
// span is plain arithmetic. Others go through QDateTime, which tells whether it can hold them.
constexpr qint64 kEarliestPlain = 0;
constexpr qint64 kLatestPlain = 253402214400;

bool plain(qint64 seconds) {
    return seconds >= kEarliestPlain && seconds <= kLatestPlain;
}

std::optional<RecordedSpans::Span> spanOf(qint64 from, qint64 duration) {
    qint64 to = 0;
    // Both ends must be plain and the sum must not overflow: from 1000 with duration 60 gives
    // 1000000 to 1060000.
    if (!qAddOverflow(from, duration, &to) && plain(from) && plain(to))
        return RecordedSpans::Span{from * 1000, to * 1000};
    const QDateTime start = QDateTime::fromSecsSinceEpoch(from);
    const QDateTime end = start.addSecs(duration);
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return RecordedSpans::Span{start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch()};
}

} // namespace

RecordedSpans::RecordedSpans(const DvrDailyResponseModel& record) {
    if (!record.model || !record.model->ranges)
        return;
    m_spans.reserve(record.model->ranges->size());
    for (const DvrDailyResponseModel::Ranges& range : *record.model->ranges) {
        if (!range.from || !range.duration)
            continue;
        if (const std::optional<Span> span = spanOf(*range.from, *range.duration))
            m_spans.append(*span);
    }
    QVector<Span> byStart = m_spans;
    std::sort(byStart.begin(), byStart.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    m_starts.reserve(byStart.size());
    m_furthestEnds.reserve(byStart.size());
    // The running maximum lets a long span cover later short ones: 0-100 and 10-20 give the ends
    // 100 and 100, so 50 is still found inside.
    for (const Span& span : std::as_const(byStart)) {
        m_starts.append(span.start);
        m_furthestEnds.append(m_furthestEnds.isEmpty() ? span.end
                                                       : std::max(m_furthestEnds.back(), span.end));
    }
}

bool RecordedSpans::contains(const QDateTime& moment) const {
    if (!moment.isValid())
        return false;
    return contains(moment.toMSecsSinceEpoch());
}

bool RecordedSpans::contains(qint64 at) const {
    // Counts the starts strictly below the moment, so a span's first millisecond is outside it, as
    // is its end.
    const auto startsBefore = std::lower_bound(m_starts.cbegin(), m_starts.cend(), at) - m_starts.cbegin();
    return startsBefore > 0 && m_furthestEnds[startsBefore - 1] > at;
}

} // namespace merova
