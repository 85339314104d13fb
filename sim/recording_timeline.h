#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace merova::sim {

// [from, to) in seconds since the epoch.
struct Span {
    std::int64_t from = 0;
    std::int64_t to = 0;
    bool operator==(const Span&) const = default;
};

// What one camera has recorded: closed spans in order, and the span still being recorded, which
// reaches up to "now" at every question.
class RecordingTimeline final {
public:
    RecordingTimeline() = default;
    RecordingTimeline(std::vector<Span> closed, std::optional<std::int64_t> openFrom);

    // A history of `days` days up to `now`, recorded in stretches of half an hour to four hours with
    // gaps of five minutes to an hour and a half between them, the same for the same seed. When
    // `recordingNow` the last stretch is still open; otherwise recording ended `stoppedAgo` ago.
    static RecordingTimeline synthesize(std::uint64_t seed, int days, std::int64_t now, bool recordingNow,
                                        std::int64_t stoppedAgo = 3 * 3600);

    bool isRecording() const { return m_openFrom.has_value(); }
    void start(std::int64_t now);
    void stop(std::int64_t now);

    // All spans, the open one cut at now.
    std::vector<Span> spans(std::int64_t now) const;
    // The spans overlapping [from, to), cut to it.
    std::vector<Span> spansWithin(std::int64_t from, std::int64_t to, std::int64_t now) const;
    bool contains(std::int64_t moment, std::int64_t now) const;
    // First and last recorded moment; none when nothing was ever recorded.
    std::optional<Span> total(std::int64_t now) const;

private:
    std::vector<Span> m_closed;
    std::optional<std::int64_t> m_openFrom;
};

} // namespace merova::sim
