/*
 * Finds the picture to show for a moment on the timeline. A moment outside the recorded ranges
 * shows only its time, and a cached frame shows at once. Otherwise a timer waits for the pointer
 * to rest on one slot, then a coroutine loads the playlist, picks a segment, downloads it and
 * decodes a frame. A token object stands for the fetch under way: deleting it cancels the fetch,
 * and each wait is followed by a check that this object, and mostly the token, still exist. Slots
 * and playlists that gave nothing are left alone for a pause.
 */
#include "state/camera_view/timeline_preview.h"

#include "helpers/stream_helper.h"
#include "services/bounded_get.h"
#include "services/frame_decoding.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace merova {
namespace {

Q_LOGGING_CATEGORY(lcPreview, "merova.preview", QtWarningMsg)

constexpr qint64 kHourSeconds = 3600;
// Bounds of what the service may send: a recording's playlist of an hour, and one segment.
constexpr qint64 kMaxPlaylistBytes = 4 * 1024 * 1024;
constexpr qint64 kMaxSegmentBytes = 32 * 1024 * 1024;
// Playlists kept per view: a day has 24 hours, a few of them split by gaps.
constexpr qsizetype kMaxPlaylists = 48;
// Notes of what gave nothing, past which the expired ones are dropped.
constexpr qsizetype kMaxNotes = 256;

// Rounds down for negative values too: with step 10, -1 gives -(10 / 10) = -1 and -20 gives -(29 /
// 10) = -2.
qint64 floorDiv(qint64 value, qint64 step) {
    return value >= 0 ? value / step : -((-value + step - 1) / step);
}

// The prefix keeps slot notes apart from playlist notes, which are keyed by URL in the same map.
QString slotKey(qint64 slot) {
    return QStringLiteral("slot:%1").arg(slot);
}

} // namespace

TimelinePreview::TimelinePreview(QString cameraId, LiveUrl liveUrl, PreviewFrameCache& cache, Timings timings,
                                 QObject* parent)
    : QObject(parent), m_cameraId(std::move(cameraId)), m_liveUrl(std::move(liveUrl)), m_cache(cache),
      m_timings(timings) {
    m_rest.setSingleShot(true);
    m_rest.setInterval(m_timings.restDelay);
    connect(&m_rest, &QTimer::timeout, this, &TimelinePreview::startFetch);
}

// A fetch under way learns of the end from its token, which goes with this.
TimelinePreview::~TimelinePreview() = default;

qint64 TimelinePreview::slotOf(const QDateTime& moment) {
    return floorDiv(moment.toSecsSinceEpoch(), kSlotSeconds);
}

void TimelinePreview::setRanges(DvrDailyResponseModel ranges) {
    m_ranges = std::move(ranges);
    // A fetch begun under the old ranges is dropped, while loaded playlists and pause notes stay.
    clear();
}

std::optional<TimelinePreview::Range> TimelinePreview::rangeHolding(qint64 second) const {
    if (!m_ranges.model || !m_ranges.model->ranges)
        return std::nullopt;
    for (const auto& range : *m_ranges.model->ranges) {
        if (!range.from || !range.duration || *range.duration <= 0)
            continue;
        // The end is exclusive, and the first match in list order wins.
        if (*range.from <= second && second < *range.from + *range.duration)
            return Range{*range.from, *range.from + *range.duration};
    }
    return std::nullopt;
}

qint64 TimelinePreview::frameMomentOf(qint64 slot, const Range& range) {
    // Aims at the middle of the slot, pulled into the range: if slots were 10 seconds, slot 5
    // would aim at 55, but at 57 in a range that starts there. The clamp needs a range of at least
    // one second, which rangeHolding ensures by skipping lengths of 0 or less.
    return std::clamp(slot * kSlotSeconds + kSlotSeconds / 2, range.from, range.to - 1);
}

QUrl TimelinePreview::playlistUrlFor(qint64 moment, const Range& range, qint64* start) const {
    *start = std::max(floorDiv(moment, kHourSeconds) * kHourSeconds, range.from);
    const QString live = m_liveUrl ? m_liveUrl() : QString();
    if (live.isEmpty())
        return {};
    return QUrl(StreamHelper::generateDvrPlaybackUrl(live, QString::number(*start)));
}

bool TimelinePreview::resting(const QString& key) const {
    const auto until = m_notBefore.constFind(key);
    return until != m_notBefore.cend() && Clock::now() < *until;
}

void TimelinePreview::noteNothingFrom(const QString& key) {
    const Clock::time_point now = Clock::now();
    // Only expired notes go, so a pause still running is kept.
    if (m_notBefore.size() >= kMaxNotes)
        m_notBefore.removeIf([now](const auto& note) { return note.value() <= now; });
    m_notBefore.insert(key, now + m_timings.retryPause);
}

void TimelinePreview::show(Look look, QImage frame) {
    // Look and frame are both stored before the signal, so a listener reads them as a pair.
    m_look = look;
    m_frame = std::move(frame);
    emit changed();
}

void TimelinePreview::previewMoment(const QDateTime& moment, int x) {
    m_moment = moment;
    m_x = x;
    const qint64 slot = slotOf(moment);
    const std::optional<Range> range = rangeHolding(moment.toSecsSinceEpoch());
    if (!range) {
        dropFetch();
        show(Look::TimeOnly);
        return;
    }
    if (std::optional<QImage> frame = m_cache.find(m_cameraId, slot)) {
        dropFetch();
        show(Look::Frame, std::move(*frame));
        return;
    }
    // The fetch under way (or about to start) is this slot's already.
    if (m_fetchSlot == slot) {
        // The timer is not restarted, so small moves within a slot do not put the fetch off; the
        // signal still goes out for the new position.
        show(Look::Pending);
        return;
    }
    dropFetch();
    qint64 start = 0;
    const QUrl playlist = playlistUrlFor(frameMomentOf(slot, *range), *range, &start);
    // Both notes count: a playlist that failed holds back every slot that would use it, a slot
    // note only that slot.
    if (playlist.isEmpty() || resting(playlist.toString()) || resting(slotKey(slot))) {
        show(Look::TimeOnly);
        return;
    }
    m_fetchSlot = slot;
    m_fetchRange = *range;
    // Each new slot restarts the wait, so sweeping quickly across the timeline sends no requests.
    m_rest.start();
    show(Look::Pending);
}

void TimelinePreview::clear() {
    dropFetch();
    if (m_look != Look::Hidden)
        show(Look::Hidden);
}

void TimelinePreview::dropFetch() {
    m_rest.stop();
    m_fetchSlot.reset();
    // Its requests abort; the fetch ends at its next step without touching anything.
    m_fetch.reset();
}

void TimelinePreview::startFetch() {
    if (!m_fetchSlot || m_fetch)
        return;
    // The token must exist before fetchFrame runs, which takes its guard pointer from it.
    m_fetch = std::make_unique<QObject>();
    fetchFrame(*m_fetchSlot, m_fetchRange);
}

QCoro::Task<> TimelinePreview::fetchFrame(qint64 slot, Range range) {
    const QPointer<TimelinePreview> self(this);
    // Guards this one fetch: a later fetch gets a token of its own, so an earlier coroutine sees
    // null here and cannot report in its place.
    const QPointer<QObject> token(m_fetch.get());
    const qint64 moment = frameMomentOf(slot, range);
    qint64 start = 0;
    const QUrl url = playlistUrlFor(moment, range, &start);
    const std::shared_ptr<const MediaPlaylist> playlist = co_await playlistFor(url, start, moment, token);
    if (!self || !token)
        co_return;
    // The segment points into the playlist, which the shared pointer keeps alive even if the map
    // is cleared during a wait.
    const MediaSegment* segment = playlist ? playlist->segmentAt(static_cast<double>(moment)) : nullptr;
    if (!segment) {
        frameArrived(slot, std::nullopt);
        co_return;
    }
    const std::optional<QByteArray> bytes = co_await segmentBytes(*segment, token);
    if (!self || !token)
        co_return;
    if (!bytes) {
        frameArrived(slot, std::nullopt);
        co_return;
    }
    const std::optional<QImage> frame = co_await decodeFrameOffThread(*bytes, kFrameBox);
    // The token is left out of this check on purpose, so that a finished frame still reaches the
    // cache; only reporting it needs the token.
    if (!self)
        co_return;
    // Dropped meanwhile: the frame is good for a later visit all the same.
    if (frame)
        m_cache.insert(m_cameraId, slot, *frame);
    if (token)
        frameArrived(slot, frame);
}

void TimelinePreview::frameArrived(qint64 slot, const std::optional<QImage>& frame) {
    // The fetch is closed before anything is shown, so a listener that reacts to the signal can
    // start a new one.
    m_fetch.reset();
    m_fetchSlot.reset();
    if (!frame)
        noteNothingFrom(slotKey(slot));
    if (!isVisible() || slotOf(m_moment) != slot)
        return;
    if (frame)
        show(Look::Frame, *frame);
    else
        show(Look::TimeOnly);
}

QCoro::Task<std::shared_ptr<const MediaPlaylist>>
TimelinePreview::playlistFor(QUrl url, qint64 start, qint64 moment, QPointer<QObject> token) {
    const QPointer<TimelinePreview> self(this);
    const QString key = url.toString();
    if (const auto known = m_playlists.constFind(key); known != m_playlists.cend()) {
        const bool reaches = known->segments->segmentAt(static_cast<double>(moment)) != nullptr;
        // A known playlist is used again when it covers the moment, is complete, or is recent;
        // otherwise it may have grown since and is loaded again.
        if (reaches || known->segments->ended() || Clock::now() - known->fetched < m_timings.playlistRefresh)
            co_return known->segments;
    }
    const std::optional<HttpAnswer> answer =
        co_await boundedGet(url, m_timings.requestLimit, kMaxPlaylistBytes, token);
    if (!self || !token)
        co_return std::shared_ptr<const MediaPlaylist>();
    std::optional<MediaPlaylist> parsed;
    if (answer && answer->status == 200)
        parsed = MediaPlaylist::parse(answer->body, url, static_cast<double>(start));
    if (!parsed) {
        // Not served yet (404), unanswered or unreadable: asked again after a pause, not at once.
        qCDebug(lcPreview) << "playlist not served:" << (answer ? answer->status : 0);
        noteNothingFrom(key);
        co_return std::shared_ptr<const MediaPlaylist>();
    }
    // The whole map is emptied at the limit; a coroutine still using a playlist holds its own
    // share.
    if (m_playlists.size() >= kMaxPlaylists)
        m_playlists.clear();
    auto segments = std::make_shared<const MediaPlaylist>(std::move(*parsed));
    m_playlists.insert(key, {segments, Clock::now()});
    co_return segments;
}

QCoro::Task<std::optional<QByteArray>> TimelinePreview::segmentBytes(MediaSegment segment,
                                                                     QPointer<QObject> token) {
    // Read before the first wait: the preview may be gone after it.
    const std::chrono::milliseconds limit = m_timings.requestLimit;
    QByteArray bytes;
    // The init section, where there is one, has to come before the media bytes for the joined data
    // to decode.
    if (segment.initSection) {
        const auto init = co_await boundedGet(*segment.initSection, limit, kMaxSegmentBytes, token);
        if (!init || init->status != 200)
            co_return std::nullopt;
        bytes = init->body;
    }
    const auto media = co_await boundedGet(segment.url, limit, kMaxSegmentBytes, token);
    if (!media || media->status != 200)
        co_return std::nullopt;
    bytes += media->body;
    co_return bytes;
}

} // namespace merova
