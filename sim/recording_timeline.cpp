/*
 * Keeps a camera's recording history as closed spans plus the start of an open one, and answers
 * questions about it. The clock is not read here: callers pass `now`, and the queries go through
 * spans(now), which closes the open span at that moment without storing it. Closed spans must be
 * in time order.
 */
#include "sim/recording_timeline.h"

#include <algorithm>
#include <random>

namespace merova::sim {

RecordingTimeline::RecordingTimeline(std::vector<Span> closed, std::optional<std::int64_t> openFrom)
    : m_closed(std::move(closed)), m_openFrom(openFrom) {}

RecordingTimeline RecordingTimeline::synthesize(std::uint64_t seed, int days, std::int64_t now,
                                                bool recordingNow, std::int64_t stoppedAgo) {
    if (days <= 0)
        return {};
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<std::int64_t> recorded(30 * 60, 4 * 3600);
    std::uniform_int_distribution<std::int64_t> gap(5 * 60, 90 * 60);
    // If `stoppedAgo` reaches back past the whole history, the loop below does not run and the
    // timeline is empty.
    const std::int64_t end = recordingNow ? now : now - stoppedAgo;
    // Minute-aligned, as a recorder started by a schedule would be.
    std::int64_t cursor = (now - std::int64_t{days} * 86400) / 60 * 60;
    std::vector<Span> closed;
    while (cursor < end) {
        const std::int64_t to = std::min(cursor + recorded(random), end);
        closed.push_back({cursor, to});
        cursor = to + gap(random);
    }
    std::optional<std::int64_t> openFrom;
    if (recordingNow && !closed.empty()) {
        // Only the start is kept: an open span reaches up to now, even if its drawn length ended
        // earlier and a gap followed.
        openFrom = closed.back().from;
        closed.pop_back();
    }
    return RecordingTimeline(std::move(closed), openFrom);
}

void RecordingTimeline::start(std::int64_t now) {
    // A second start keeps the first one's time.
    if (!m_openFrom)
        m_openFrom = now;
}

void RecordingTimeline::stop(std::int64_t now) {
    if (!m_openFrom)
        return;
    // Stopping within the second of the start leaves no span, as it would be empty.
    if (now > *m_openFrom)
        m_closed.push_back({*m_openFrom, now});
    m_openFrom.reset();
}

std::vector<Span> RecordingTimeline::spans(std::int64_t now) const {
    std::vector<Span> all = m_closed;
    if (m_openFrom && now > *m_openFrom)
        all.push_back({*m_openFrom, now});
    return all;
}

std::vector<Span> RecordingTimeline::spansWithin(std::int64_t from, std::int64_t to, std::int64_t now) const {
    std::vector<Span> within;
    for (const Span& span : spans(now)) {
        // Asked for [150, 300), a span [100, 200) becomes [150, 200); a span [0, 100) becomes
        // [150, 100) and is dropped.
        const Span cut{std::max(span.from, from), std::min(span.to, to)};
        if (cut.from < cut.to)
            within.push_back(cut);
    }
    return within;
}

bool RecordingTimeline::contains(std::int64_t moment, std::int64_t now) const {
    const auto all = spans(now);
    // The end is excluded, so `now` itself does not count as recorded yet.
    return std::any_of(all.begin(), all.end(),
                       [moment](const Span& span) { return span.from <= moment && moment < span.to; });
}

std::optional<Span> RecordingTimeline::total(std::int64_t now) const {
    const auto all = spans(now);
    if (all.empty())
        return std::nullopt;
    // The first and last span are enough because they are in order; gaps between them do not show.
    return Span{all.front().from, all.back().to};
}

} // namespace merova::sim
