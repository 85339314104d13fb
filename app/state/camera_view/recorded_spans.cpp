#include "state/camera_view/recorded_spans.h"

#include <QtNumeric>

#include <algorithm>
#include <optional>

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
}

bool RecordedSpans::contains(const QDateTime& moment) const {
    if (!moment.isValid())
        return false;
    const qint64 at = moment.toMSecsSinceEpoch();
    return std::any_of(m_spans.cbegin(), m_spans.cend(),
                       [at](const Span& span) { return span.start < at && at < span.end; });
}

} // namespace merova
