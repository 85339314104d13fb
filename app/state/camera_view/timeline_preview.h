#pragma once

#include "helpers/media_playlist.h"
#include "models/http/get/dvr_daily_response_model.h"
#include "state/camera_view/preview_frame_cache.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace merova {

// The preview's waits; tests shorten them.
struct TimelinePreviewTimings {
    // How long the pointer rests on a slot before its frame is fetched: a sweep across the strip
    // fetches nothing on its way.
    std::chrono::milliseconds restDelay{80};
    // The bound of every request of a preview.
    std::chrono::milliseconds requestLimit{5000};
    // A playlist that was not served (or a slot that gave no frame) is asked again only this long
    // after, when the pointer comes back to it.
    std::chrono::milliseconds retryPause{30000};
    // A served playlist that does not reach the moment is asked again once it is this old: the
    // recording may have grown since.
    std::chrono::milliseconds playlistRefresh{60000};
};

// The timeline's preview of the moment under the pointer (or, later, under a keyboard cursor): the
// moment's time, over a recorded range with a small frame of it. The frame is the first key frame of
// the segment that holds the middle of the moment's slot, in the playlist of the moment's hour of
// recording, decoded off the UI thread by the frame module and kept in the context's cache per
// camera and slot. At most one fetch runs; a preview of another slot drops it at once.
//
// A slot is 10 s of recording: a few segments of the usual 2 to 6 s, so the frame is never more
// than a slot away from the moment under the pointer, while a pointer moving slowly along a zoomed
// strip still meets frames it already has.
class TimelinePreview final : public QObject {
    Q_OBJECT
public:
    using Timings = TimelinePreviewTimings;
    // The camera's live playlist, from which the recording's playlists are named.
    using LiveUrl = std::function<QString()>;

    static constexpr qint64 kSlotSeconds = 10;
    static constexpr QSize kFrameBox{160, 90};

    enum class Look {
        Hidden,
        // The time alone: a gap, or a recorded moment whose frame cannot be had (yet).
        TimeOnly,
        // The time, and room for the frame that is on its way.
        Pending,
        Frame
    };

    // `cache` must outlive the preview.
    TimelinePreview(QString cameraId, LiveUrl liveUrl, PreviewFrameCache& cache, Timings timings = {},
                    QObject* parent = nullptr);
    ~TimelinePreview() override;

    // The recorded ranges of the day on display; drops the preview.
    void setRanges(DvrDailyResponseModel ranges);
    // Shows the moment at the x of the strip's visible part. A recorded moment shows its slot's frame
    // when it is known, and has it fetched once the pointer rests there when not.
    void previewMoment(const QDateTime& moment, int x);
    // Hides the preview and drops its fetch.
    void clear();

    Look look() const { return m_look; }
    bool isVisible() const { return m_look != Look::Hidden; }
    QDateTime moment() const { return m_moment; }
    int x() const { return m_x; }
    // The frame for Look::Frame, null otherwise.
    const QImage& frame() const { return m_frame; }
    // A fetch is under way (waiting for its requests or its decode).
    bool fetching() const { return m_fetch != nullptr; }

    static qint64 slotOf(const QDateTime& moment);

signals:
    void changed();

private:
    struct Range {
        qint64 from = 0;
        qint64 to = 0;
    };
    struct Playlist {
        std::shared_ptr<const MediaPlaylist> segments;
        std::chrono::steady_clock::time_point fetched;
    };
    using Clock = std::chrono::steady_clock;

    std::optional<Range> rangeHolding(qint64 second) const;
    // The recording's playlist that holds the slot's moment: its hour's, from the range's start
    // when the range starts within the hour.
    QUrl playlistUrlFor(qint64 moment, const Range& range, qint64* start) const;
    // The moment of the slot whose segment gives its frame: the slot's middle, within the range.
    static qint64 frameMomentOf(qint64 slot, const Range& range);
    bool resting(const QString& key) const;
    // The playlist or slot gave nothing: it rests for the retry pause.
    void noteNothingFrom(const QString& key);
    void show(Look look, QImage frame = {});
    void dropFetch();
    void startFetch();
    QCoro::Task<> fetchFrame(qint64 slot, Range range);
    QCoro::Task<std::shared_ptr<const MediaPlaylist>> playlistFor(QUrl url, qint64 start, qint64 moment,
                                                                  QPointer<QObject> token);
    QCoro::Task<std::optional<QByteArray>> segmentBytes(MediaSegment segment, QPointer<QObject> token);
    void frameArrived(qint64 slot, const std::optional<QImage>& frame);

    const QString m_cameraId;
    LiveUrl m_liveUrl;
    PreviewFrameCache& m_cache;
    Timings m_timings;
    DvrDailyResponseModel m_ranges;

    Look m_look = Look::Hidden;
    QDateTime m_moment;
    int m_x = 0;
    QImage m_frame;

    QTimer m_rest;
    // The slot (and its range) to fetch once the pointer rests, or whose fetch runs.
    std::optional<qint64> m_fetchSlot;
    Range m_fetchRange;
    // The running fetch's token: destroying it aborts the fetch's requests.
    std::unique_ptr<QObject> m_fetch;
    QHash<QString, Playlist> m_playlists;
    // Playlists and slots that gave nothing, with the moment from which they may be asked again.
    QHash<QString, Clock::time_point> m_notBefore;
};

} // namespace merova
