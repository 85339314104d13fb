#pragma once

#include "engine/video_player.h"
#include "services/stream_probe.h"
#include "state/camera_view/stream_commands.h"
#include "state/camera_view/timeline_preview.h"
#include "state/camera_view/timeline_widget_state.h"
#include "state/camera_view_session.h"
#include "state/live_reconnect.h"
#include "state/playback_session.h"
#include "state/screen_state.h"
#include "state/snapshot_taker.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace merova {

class CommandDialogs;

// The camera view's waits and its clock; tests shorten the waits and fix the clock.
struct CameraViewTimings {
    std::chrono::milliseconds monitoringPeriod{15000};
    std::chrono::milliseconds probeRequestLimit = kProbeRequestLimit;
    std::chrono::milliseconds probeRetryPause = kProbeRetryPause;
    // How long a playing live stream may go without its position moving before it counts as lost.
    std::chrono::milliseconds stallLimit{8000};
    // The wake-ups of the live reconnect; Qt's timers when empty.
    std::shared_ptr<TimerSource> reconnectTimers = nullptr;
    TimelinePreviewTimings preview = {};
    // The moment the view takes today and its first displayed day from; the system's clock when
    // empty.
    std::function<QDateTime()> now = nullptr;
};

// The camera view's data and logic: the loading of the camera's records when the view opens, the
// monitoring refresh, the choice between live and recorded playback, the panels, and the timeline
// of the day on display. What plays is its playback session's; the broadcast and recording
// commands are their own object's. The records it shows live in the context's CameraViewSession;
// the per-view values live here. The page renders it and forwards presses.
class CameraDetailPageState final : public ScreenState {
    Q_OBJECT
public:
    using Timings = CameraViewTimings;

    static constexpr auto kPlaybackSpeeds = PlaybackSession::kRates;

    // `dialogs` must outlive the state (the page owns both).
    CameraDetailPageState(QString streamId, std::unique_ptr<VideoPlayer> player, CommandDialogs& dialogs,
                          Connectivity connectivity, Timings timings = {}, QObject* parent = nullptr);
    // Disposes of the player after the current step and stops the monitoring refresh; answers still
    // on their way change nothing.
    ~CameraDetailPageState() override;

    // When the view is put on screen: with an empty id it asks to close and does nothing else;
    // otherwise it resets what the view shows and starts the monitoring refresh. The page then runs
    // the loading sequence once, after its first frame.
    void start();
    QCoro::Task<> runLoadingSequence();

    // Loaders: each checks the network, asks the service and stores the record when it says
    // "success" true.
    QCoro::Task<> getSingleStream(QString id);
    QCoro::Task<> getSingleStreamTotalDvrRecords(QString id);
    QCoro::Task<> getSingleStreamDvrRanges(QString id, QDateTime day);
    QCoro::Task<> getStreamMonitoringInfo(QString id);
    QCoro::Task<> getSingleStreamClipList(QString id);

    // Recorded playback only, while it plays: asks the player for the rate.
    void setPlaybackSpeed(double rate);
    // The timeline's callback: probes the hour from the moment and plays it when it is served,
    // returns to live when it is not.
    void setSelectedDvrPoint(const QDateTime& moment);
    // Answers whether the service serves the playlist (see StreamProbe); nothing when the first
    // request got no answer or the view closed meanwhile.
    QCoro::Task<std::optional<bool>> streamUrlIsAvailable(QString url);
    // Changes the displayed recording day and asks for its ranges.
    void setSelectedDvrDay(const QDateTime& day);
    // Back from recorded playback to live: normal speed, the live stream, today.
    void goLive();
    // Recorded playback only: pauses or resumes. The timeline's marker follows the player's pause.
    void togglePause();
    bool isPaused() const { return m_playback.isPaused(); }
    // Recorded playback only: moves the position by the seconds within the recorded hour that is
    // open, and the timeline's marker by as much.
    void seekBy(double seconds);
    // Recorded playback only: one frame forward or back, pausing there; the timeline's marker and
    // the shown time follow the position the player reports.
    void stepFrame(bool forward) { m_playback.stepFrame(forward); }
    bool canStepFrames() const { return m_playback.canStepFrames(); }
    // The on-video position bar: the same within the hour, to the seconds from its start.
    void seekTo(double seconds);
    // The timeline's zoom, one step in or out, while a timeline shows.
    void zoomTimeline(bool in);
    // Asks the page to switch full screen, or to go back as its back button does.
    void toggleFullScreen() { emit fullScreenToggleRequested(); }
    void requestBack() { emit backRequested(); }

    // Saves the frame on display, named by the camera and the moment it shows: the recorded moment
    // in recorded playback, the current time live.
    void takeSnapshot();
    SnapshotTaker& snapshots() { return m_snapshots; }

    // The bottom buttons open one panel and close the other two; "Clips" also reloads the list.
    void showClipCreator();
    void showClipList();
    void showCameraInfo();
    // The close buttons flip their own panel only.
    void flipInfoPanel();
    void flipClipCreator();
    void flipClipList();

    // The toggles of the information panel, with the index of the pressed segment (0 "Passive",
    // 1 "Active").
    QCoro::Task<> broadcastCommand(int index);
    QCoro::Task<> recordingCommand(int index);

    const CameraViewSession& view() const;
    PlaybackSession& playback() { return m_playback; }
    const PlaybackSession& playback() const { return m_playback; }
    // The player's playing state as the view takes it (see PlaybackSession::isPlaying).
    bool isPlaying() const { return m_playback.isPlaying(); }
    // Live until a served recording opens, and again after "Go Live" or an unserved moment.
    bool isLiveMode() const { return m_playback.mode() != PlaybackMode::Recorded; }
    // The rate the player reports.
    double playbackSpeed() const { return m_playback.rate(); }
    QString streamId() const { return m_streamId; }
    QDateTime selectedDvrDay() const { return m_selectedDvrDay; }
    QDateTime clipDate() const { return m_clipDate; }
    // Renewed whenever a day's ranges arrive: the timeline starts over when it changes.
    quint64 timelineKey() const { return m_timelineKey; }
    // The timeline of the day's ranges on display; none before the first ranges arrive.
    TimelineWidgetState* timeline() const { return m_timeline.get(); }
    // The preview of the moment under the pointer on the timeline.
    TimelinePreview& preview() { return m_preview; }
    const TimelinePreview& preview() const { return m_preview; }
    bool monitoringRefreshRuns() const { return m_monitoringTimer.isActive(); }
    // The live stream was lost and is being opened again.
    bool reconnecting() const { return m_reconnect.reconnecting(); }

    // Derived from the records.
    // The live playlist of the camera record, empty without one.
    QString liveUrl() const;
    // The camera's first and last recorded moments are both known.
    bool recordingWindowUsable() const;
    // Whether the recording span labels show: a total range with "from" > 0.
    bool showsRecordingSpan() const;
    bool showsLiveBadge() const;
    bool showsRecordingBadge() const;
    bool showsTimeline() const { return view().dvrDailyResponse.has_value() && recordingWindowUsable(); }

    // Today at local midnight, by the view's clock.
    QDateTime currentDayDateTime() const;

signals:
    // The view has nothing to show (empty id): the page closes.
    void closeRequested();
    // The displayed day changed: the day strip scrolls its middle into view.
    void dayStripScrollRequested();
    void fullScreenToggleRequested();
    void backRequested();
    // The timeline state goes right after this: whatever draws it must let go now.
    void timelineAboutToBeReplaced();

private:
    CameraViewSession& session() const;
    template <typename Record, typename Accept, typename Call, typename... Args>
    QCoro::Task<> keepRecord(std::optional<Record> CameraViewSession::*slot, Accept accept, Call call,
                             Args... args);
    void followPlayback();
    void initController(const QString& liveUrl);
    void startLiveStream(const QString& liveUrl);
    void setPlayerMuted();
    void onPlaybackReported(bool playing, QSize pictureSize);
    void onPlayerError(const QString& message);
    void reopenLiveStream();
    QCoro::Task<> offerGoLive();
    QCoro::Task<> probeAndPlay(QString dvrUrl, QDateTime moment);
    void openLiveStream();
    void renewTimeline(const DvrDailyResponseModel& ranges);
    void holdMarkerUnlessRunning();
    void showPanels(bool info, bool clipCreator, bool clipList);

    quint64 m_timelineKey = 0;
    PlaybackSession m_playback;
    QString m_streamId;
    QDateTime m_selectedDvrDay;
    QDateTime m_clipDate;
    SnapshotTaker m_snapshots;
    CommandDialogs& m_dialogs;
    StreamCommands m_commands;
    Timings m_timings;
    StreamProbe m_probe;
    // Before the timeline, whose preview intents it takes.
    TimelinePreview m_preview;
    std::unique_ptr<TimelineWidgetState> m_timeline;
    QTimer m_monitoringTimer;
    LiveReconnect m_reconnect;
    // The message about a failed recording is on screen; further errors add no second one.
    bool m_recordingErrorShown = false;
    // Counts the ranges requests: only the answer to the latest one is kept.
    quint64 m_rangesRequest = 0;
    // Counts the presses of "Go Live": a probe under way when it is pressed plays nothing.
    quint64 m_goLivePresses = 0;
    bool m_started = false;
};

} // namespace merova
