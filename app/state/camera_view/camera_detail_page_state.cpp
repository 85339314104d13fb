/*
 * Loads a camera's records, chooses between live and recorded playback and keeps the timeline in
 * step with the picture. The loaders share one helper that stores successful answers in the
 * application context's session, from which the badges, the live address and the recording window
 * are derived. start() clears that session, so it has to run before runLoadingSequence() fills it.
 * A moment picked on the timeline is probed first, then opened as a recording or given up for the
 * live stream. The coroutines hold a QPointer to the state, because the view may close while they
 * wait.
 */
#include "state/camera_view/camera_detail_page_state.h"

#include "helpers/stream_helper.h"
#include "languages/languages.h"
#include "services/api_service.h"
#include "state/app_context.h"
#include "state/command_dialogs.h"
#include "state/snapshot_naming.h"

#include <QLoggingCategory>
#include <QPointer>

#include <utility>

#include <nlohmann/json.hpp>

namespace merova {

namespace {

// Warnings and above are on by default, so the debug lines below appear only when a logging rule
// enables them.
Q_LOGGING_CATEGORY(lcCamera, "merova.camera", QtWarningMsg)

template <typename Record> bool succeeded(const std::optional<Record>& record) {
    // No answer at all and an answer that does not say success count alike as failure.
    return record && record->success == true;
}

QDateTime nowBy(const CameraViewTimings& timings) {
    return timings.now ? timings.now() : QDateTime::currentDateTime();
}

} // namespace

// The members are built in the order the header declares them. The parameter streamId is moved
// from early, so later members take m_streamId, while the first dates read the parameter timings
// because m_timings is not built yet.
CameraDetailPageState::CameraDetailPageState(QString streamId, std::unique_ptr<VideoPlayer> player,
                                             CommandDialogs& dialogs, Connectivity connectivity,
                                             Timings timings, QObject* parent)
    : ScreenState(connectivity, parent), m_playback(std::move(player)), m_streamId(std::move(streamId)),
      m_selectedDvrDay(nowBy(timings)), m_clipDate(m_selectedDvrDay), m_snapshots(m_playback, this),
      m_dialogs(dialogs), m_commands(m_streamId, session(), dialogs, std::move(connectivity)),
      m_timings(timings), m_probe(timings.probeRequestLimit, timings.probeRetryPause),
      m_preview(
          m_streamId, [this] { return liveUrl(); }, AppContext::instance().previewFrames(), timings.preview),
      m_reconnect(timings.reconnectTimers ? timings.reconnectTimers : qtTimerSource(), timings.stallLimit) {
    // Only the period is set here; start() sets the timer going, so a view with an empty id never
    // polls.
    m_monitoringTimer.setInterval(m_timings.monitoringPeriod);
    connect(&m_monitoringTimer, &QTimer::timeout, this, [this] { getStreamMonitoringInfo(m_streamId); });
    connect(&m_reconnect, &LiveReconnect::attemptRequested, this, &CameraDetailPageState::reopenLiveStream);
    connect(&m_reconnect, &LiveReconnect::reconnectingChanged, this, &CameraDetailPageState::changed);
    connect(&m_snapshots, &SnapshotTaker::failed, this, &ScreenState::messageRequested);
    // These two signals share one signature and fit in one list; busyChanged carries a bool and
    // needs its own connect.
    for (auto intent : {&ScreenState::changed, &ScreenState::networkMissing})
        connect(&m_commands, intent, this, intent);
    connect(&m_commands, &ScreenState::busyChanged, this, &ScreenState::busyChanged);
    followPlayback();
}

CameraDetailPageState::~CameraDetailPageState() {
    m_monitoringTimer.stop();
}

CameraViewSession& CameraDetailPageState::session() const {
    return AppContext::instance().cameraView();
}

const CameraViewSession& CameraDetailPageState::view() const {
    return session();
}

QDateTime CameraDetailPageState::currentDayDateTime() const {
    return QDateTime(nowBy(m_timings).date(), QTime(0, 0));
}

void CameraDetailPageState::start() {
    if (m_started)
        return;
    // Set before the id is checked, so a second call neither asks to close again nor wipes records
    // already loaded.
    m_started = true;
    if (m_streamId.isEmpty()) {
        emit closeRequested();
        return;
    }
    // The session belongs to the application context and outlives a view, so the records of the
    // camera shown before must go first.
    session().reset();
    // The timeline's marker follows this view's playback, which starts at the new player's rate.
    AppContext::instance().timeline().playbackSpeed = m_playback.rate();
    // Replaces the constructor's value, which still carried the time of day, with midnight.
    m_clipDate = currentDayDateTime();
    emit changed();
    m_monitoringTimer.start();
}

// Runs in steps because later requests depend on earlier answers. Without a camera record or a
// live address it ends early, and neither the recordings nor the clips are asked for here.
QCoro::Task<> CameraDetailPageState::runLoadingSequence() {
    QPointer<CameraDetailPageState> self(this);
    co_await getSingleStream(m_streamId);
    if (!self || !view().streamResponse)
        co_return;
    const QString live = liveUrl();
    if (live.isEmpty())
        co_return;
    initController(live);
    // The view never opens the progress dialog while loading, but one left open closes now.
    emit busyChanged(false);

    co_await getSingleStreamTotalDvrRecords(m_streamId);
    if (!self)
        co_return;
    // The ranges of the day on display, today when the view opened: after a midnight passed in
    // between, the ranges of the new day would stand under the strip's and the timeline's old one.
    if (const auto& total = view().dvrTotalRange; total && total->model && total->model->from != 0)
        getSingleStreamDvrRanges(m_streamId, m_selectedDvrDay);

    // The ranges request above is not awaited, so it and this one may be under way together.
    co_await getStreamMonitoringInfo(m_streamId);
    if (!self)
        co_return;
    getSingleStreamClipList(m_streamId);
}

// Checks the network, asks the service and keeps a record that says "success" true and that
// `accept` takes in the session's `slot`, then reports the change. A view closed meanwhile keeps
// nothing.
template <typename Record, typename Accept, typename Call, typename... Args>
QCoro::Task<> CameraDetailPageState::keepRecord(std::optional<Record> CameraViewSession::*slot, Accept accept,
                                                Call call, Args... args) {
    // Watches for the state's destruction during the wait; after it, no member may be touched
    // unless this pointer still holds.
    QPointer<CameraDetailPageState> self(this);
    if (!checkConnection())
        co_return;
    // Lives in the coroutine's frame and so lasts until the awaited call has answered.
    ApiService api;
    std::optional<Record> record = co_await (api.*call)(std::move(args)...);
    // The order matters: accept may use the state and reads the record, so it runs only once both
    // are known to be there. A refused or failed answer leaves the earlier record in place.
    if (!self || !succeeded(record) || !accept(*record))
        co_return;
    session().*slot = std::move(record);
    emit changed();
}

namespace {

// For loaders without an order check: if two requests overlap, the answer that arrives last stays.
constexpr auto keepAny = [](const auto&) { return true; };

} // namespace

QCoro::Task<> CameraDetailPageState::getSingleStream(QString id) {
    return keepRecord(&CameraViewSession::streamResponse, keepAny, &ApiService::getSingleStream, id);
}

QCoro::Task<> CameraDetailPageState::getSingleStreamTotalDvrRecords(QString id) {
    return keepRecord(&CameraViewSession::dvrTotalRange, keepAny, &ApiService::getSingleStreamDvrRecordDates,
                      id);
}

QCoro::Task<> CameraDetailPageState::getSingleStreamDvrRanges(QString id, QDateTime day) {
    // Counted up before the network check, so even a request that is never sent makes older
    // answers stale.
    const quint64 request = ++m_rangesRequest;
    // An answer overtaken by a newer day's request would put that day's ranges under the newer day.
    const auto latest = [this, request](const DvrDailyResponseModel& record) {
        // With yesterday's request numbered 1 and today's 2, a late answer to 1 finds the counter
        // at 2 and is dropped, whichever arrives first.
        if (request != m_rangesRequest)
            return false;
        qCDebug(lcCamera).noquote() << QString::fromStdString(record.toJson().dump());
        // Runs before keepRecord moves the record into the session, so the timeline is built from
        // the argument and not from the session.
        renewTimeline(record);
        return true;
    };
    // The service gets the day as eight digits: 5 March 2024 becomes 05032024.
    return keepRecord(&CameraViewSession::dvrDailyResponse, latest, &ApiService::getSingleStreamDvrRanges, id,
                      day.toString(QStringLiteral("ddMMyyyy")));
}

QCoro::Task<> CameraDetailPageState::getStreamMonitoringInfo(QString id) {
    return keepRecord(&CameraViewSession::monitoringInfo, keepAny, &ApiService::getStreamMonitoringInfo, id);
}

QCoro::Task<> CameraDetailPageState::getSingleStreamClipList(QString id) {
    return keepRecord(&CameraViewSession::clipList, keepAny, &ApiService::getClipList, id);
}

// Replaces the timeline as a whole when a day's ranges are accepted. It takes the day from
// m_selectedDvrDay, so that must already be the day the ranges were asked for.
void CameraDetailPageState::renewTimeline(const DvrDailyResponseModel& ranges) {
    ++m_timelineKey;
    // Has to come before the reset, while the old object still exists for whoever draws it.
    emit timelineAboutToBeReplaced();
    m_timeline.reset();
    m_timeline = std::make_unique<TimelineWidgetState>(
        ranges, m_selectedDvrDay, [this](const QDateTime& moment) { setSelectedDvrPoint(moment); });
    // Rate changes are reported only as they happen, so a new timeline must be given the current
    // rate; the pause state below is handed over for the same reason.
    m_timeline->setPlaybackSpeed(m_playback.rate());
    m_preview.setRanges(ranges);
    // The old timeline's connections went with it, so each new one is connected again.
    connect(m_timeline.get(), &TimelineWidgetState::previewAsked, &m_preview,
            &TimelinePreview::previewMoment);
    connect(m_timeline.get(), &TimelineWidgetState::previewDropped, &m_preview, &TimelinePreview::clear);
    holdMarkerUnlessRunning();
}

void CameraDetailPageState::holdMarkerUnlessRunning() {
    // The marker shows where the picture is: it stands while the picture stands.
    if (m_timeline)
        m_timeline->setPaused(!m_playback.isRunning());
}

QString CameraDetailPageState::liveUrl() const {
    const auto* live = view().liveStream();
    return live ? live->streamUrl.value_or(QString()) : QString();
}

bool CameraDetailPageState::recordingWindowUsable() const {
    const auto& total = view().dvrTotalRange;
    if (!succeeded(total) || !total->model)
        return false;
    // An unset bound counts as 0, so a range with a start but no end is not usable.
    return total->model->from.value_or(0) > 0 && total->model->to.value_or(0) > 0;
}

// Asks less than recordingWindowUsable(): a camera with a known start and no end shows its span
// but no timeline.
bool CameraDetailPageState::showsRecordingSpan() const {
    const auto& total = view().dvrTotalRange;
    return succeeded(total) && total->model && total->model->from.value_or(0) > 0;
}

namespace {

std::optional<qint64> streamStatusOf(const StreamResponseModel::LiveStream* live) {
    return live ? live->streamStatus : std::nullopt;
}

} // namespace

bool CameraDetailPageState::showsLiveBadge() const {
    const auto status = streamStatusOf(view().liveStream());
    // An unset status equals none of these numbers, so the live badge also shows while no camera
    // record is there. The recording badge below works the other way and needs a known status.
    return !(status == 2 || status == 5 || status == 6);
}

bool CameraDetailPageState::showsRecordingBadge() const {
    const auto status = streamStatusOf(view().liveStream());
    return status == 4 || status == 8;
}

void CameraDetailPageState::initController(const QString& liveUrl) {
    // Not checked for null: the caller passes a non-empty address, which can only come from a live
    // stream record.
    const auto* live = view().liveStream();
    const auto status = live->streamStatus;
    session().isBroadcastActive = !(status == 5 || status == 6);
    session().isRecordingActive = live->isRecording.value_or(false);
    emit changed();
    // The live stream starts after the current step, as a task of its own.
    QMetaObject::invokeMethod(
        this, [this, liveUrl] { startLiveStream(liveUrl); }, Qt::QueuedConnection);
}

// Reached through the event loop with this state as the context object, so Qt drops the call if
// the state is destroyed first.
void CameraDetailPageState::startLiveStream(const QString& liveUrl) {
    m_playback.openLive(liveUrl);
    m_playback.play();
    setPlayerMuted();
    emit changed();
}

void CameraDetailPageState::followPlayback() {
    connect(&m_playback, &PlaybackSession::playbackReported, this,
            &CameraDetailPageState::onPlaybackReported);
    connect(&m_playback, &PlaybackSession::failed, this, &CameraDetailPageState::onPlayerError);
    connect(&m_playback, &PlaybackSession::changed, this, &ScreenState::changed);
    // Looks the timeline up at each report, so the connection stays good when renewTimeline()
    // replaces it or none exists yet.
    connect(&m_playback, &PlaybackSession::rateChanged, this, [this](double rate) {
        if (m_timeline)
            m_timeline->setPlaybackSpeed(rate);
    });
    connect(&m_playback, &PlaybackSession::runningChanged, this,
            &CameraDetailPageState::holdMarkerUnlessRunning);
    // Seeks and frame steps both arrive as a distance in seconds, so the marker is moved by that
    // much and not set to a position.
    const auto shiftMarker = [this](double seconds) {
        if (m_timeline)
            m_timeline->shiftPlayPosition(seconds);
    };
    connect(&m_playback, &PlaybackSession::seekRequested, this, shiftMarker);
    connect(&m_playback, &PlaybackSession::frameStepped, this, shiftMarker);
    m_reconnect.follow(m_playback);
}

void CameraDetailPageState::setPlayerMuted() {
    // Despite its name it turns the sound full up: the view has no mute control.
    m_playback.setVolume(100);
    emit changed();
}

// A picture 1920 wide and 1080 high is kept as 1920x1080; the playing flag is not needed here.
void CameraDetailPageState::onPlaybackReported(bool, QSize pictureSize) {
    // The session's change report follows and renders it.
    session().videoResolution = QStringLiteral("%1x%2").arg(pictureSize.width()).arg(pictureSize.height());
}

void CameraDetailPageState::onPlayerError(const QString& message) {
    qCDebug(lcCamera) << "player error:" << message;
    // A lost live stream is retried without asking, whereas a failed recording leaves the choice
    // to the user.
    if (isLiveMode())
        m_reconnect.playbackFailed();
    else
        offerGoLive();
}

void CameraDetailPageState::reopenLiveStream() {
    const QString live = liveUrl();
    if (!live.isEmpty())
        m_playback.openLive(live);
}

QCoro::Task<> CameraDetailPageState::offerGoLive() {
    if (m_recordingErrorShown)
        co_return;
    QPointer<CameraDetailPageState> self(this);
    // Set before the wait, since further player errors can arrive while the message is open.
    m_recordingErrorShown = true;
    const Languages& texts = Languages::of(this);
    const bool goLiveChosen = co_await m_dialogs.ask(texts.warning(), texts.recordingPlaybackFailed(),
                                                     texts.close(), texts.goLive());
    if (!self)
        co_return;
    m_recordingErrorShown = false;
    // The user may have gone live or picked another moment while the message was up.
    if (goLiveChosen && !isLiveMode())
        goLive();
}

void CameraDetailPageState::setPlaybackSpeed(double rate) {
    if (isLiveMode() || !isPlaying())
        return;
    m_playback.setRate(rate);
}

void CameraDetailPageState::setSelectedDvrPoint(const QDateTime& moment) {
    emit changed();
    qCDebug(lcCamera).noquote() << "Callback :" << moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // The recording's address is derived from the live one, so the camera record must be loaded by
    // now.
    const QString dvrUrl = StreamHelper::generateDvrPlaybackUrl(liveUrl(), StreamHelper::dvrStartOf(moment));
    qCDebug(lcCamera).noquote() << "dvrUrl :" << dvrUrl;
    emit changed();
    // Not awaited: what is playing goes on until the probe has answered.
    probeAndPlay(dvrUrl, moment);
}

QCoro::Task<> CameraDetailPageState::probeAndPlay(QString dvrUrl, QDateTime moment) {
    QPointer<CameraDetailPageState> self(this);
    // If the count is 3 here and "Go Live" is pressed during the probe, it reads 4 afterwards and
    // the answer is ignored, so the recording does not push the live stream aside.
    const quint64 goLivePresses = m_goLivePresses;
    const std::optional<bool> available = co_await streamUrlIsAvailable(dvrUrl);
    // No answer differs from a negative one: without an answer the playback stays as it is, while
    // a negative one leads back to live.
    if (!self || !available || goLivePresses != m_goLivePresses)
        co_return;
    if (*available)
        m_playback.openRecorded(dvrUrl, moment);
    else
        openLiveStream();
    // Comes after the opening, because isLiveMode() reads the mode from the playback session.
    m_reconnect.setLive(isLiveMode());
    emit changed();
}

void CameraDetailPageState::openLiveStream() {
    m_playback.openLive(liveUrl());
}

void CameraDetailPageState::togglePause() {
    if (!isLiveMode())
        m_playback.togglePause();
}

void CameraDetailPageState::seekBy(double seconds) {
    // Turns the step into a position: at 100 seconds, a step of -10 asks for 90.
    if (!isLiveMode())
        seekTo(m_playback.position() + seconds);
}

void CameraDetailPageState::seekTo(double seconds) {
    if (!isLiveMode())
        m_playback.seekTo(seconds);
}

void CameraDetailPageState::zoomTimeline(bool in) {
    // A timeline object can exist while it is not shown, for instance when the total range lacks
    // an end.
    if (!m_timeline || !showsTimeline())
        return;
    in ? m_timeline->zoomIn() : m_timeline->zoomOut();
}

QCoro::Task<std::optional<bool>> CameraDetailPageState::streamUrlIsAvailable(QString url) {
    return m_probe.streamUrlIsAvailable(QUrl(url));
}

void CameraDetailPageState::setSelectedDvrDay(const QDateTime& day) {
    // Stored before the request, because renewTimeline() builds the new timeline for this day when
    // the answer comes.
    m_selectedDvrDay = day;
    emit changed();
    getSingleStreamDvrRanges(m_streamId, day);
    emit dayStripScrollRequested();
}

void CameraDetailPageState::goLive() {
    // Makes any probe still under way stale before the live stream opens.
    ++m_goLivePresses;
    // Must precede openLiveStream(), since setPlaybackSpeed() does nothing in live mode.
    setPlaybackSpeed(1);
    openLiveStream();
    setSelectedDvrDay(currentDayDateTime());
    m_reconnect.setLive(true);
    emit changed();
}

void CameraDetailPageState::takeSnapshot() {
    const auto* live = view().liveStream();
    const QString name = live ? live->displayName.value_or(QString()) : QString();
    // Without a camera record the name is empty, and the label is made from that and the stream
    // id.
    m_snapshots.take(snapshotCameraLabel(name, m_streamId), m_playback.shownMoment());
}

// Sets all three flags at once; each caller passes a single true, which is what keeps the panels
// exclusive.
void CameraDetailPageState::showPanels(bool info, bool clipCreator, bool clipList) {
    session().isInfoPanelOpen = info;
    session().isClipCreatorOpen = clipCreator;
    session().isClipListOpen = clipList;
    emit changed();
}

void CameraDetailPageState::showClipCreator() {
    showPanels(false, true, false);
}

void CameraDetailPageState::showClipList() {
    showPanels(false, false, true);
    getSingleStreamClipList(m_streamId);
}

void CameraDetailPageState::showCameraInfo() {
    showPanels(true, false, false);
}

// Pressing the info button twice leaves the panel open, because showCameraInfo() sets the flag;
// this one inverts it and leaves the other panels alone.
void CameraDetailPageState::flipInfoPanel() {
    session().isInfoPanelOpen = !view().isInfoPanelOpen;
    emit changed();
}

void CameraDetailPageState::flipClipCreator() {
    session().isClipCreatorOpen = !view().isClipCreatorOpen;
    emit changed();
}

void CameraDetailPageState::flipClipList() {
    session().isClipListOpen = !view().isClipListOpen;
    emit changed();
}

// The command object does the work, and its change, busy and missing network signals reach the
// page through the connections made in the constructor.
QCoro::Task<> CameraDetailPageState::broadcastCommand(int index) {
    return m_commands.broadcastCommand(index);
}

QCoro::Task<> CameraDetailPageState::recordingCommand(int index) {
    return m_commands.recordingCommand(index);
}

} // namespace merova
