#include "state/camera_view/camera_detail_page_state.h"

#include "helpers/stream_helper.h"
#include "languages/languages.h"
#include "services/api_service.h"
#include "state/app_context.h"
#include "state/command_dialogs.h"
#include "state/player_disposal.h"
#include "state/snapshot_naming.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcCamera, "merova.camera", QtWarningMsg)

template <typename Record> bool succeeded(const std::optional<Record>& record) {
    return record && record->success == true;
}

} // namespace

CameraDetailPageState::CameraDetailPageState(QString streamId, std::unique_ptr<VideoPlayer> player,
                                             CommandDialogs& dialogs, Connectivity connectivity,
                                             Timings timings, QObject* parent)
    : ScreenState(std::move(connectivity), parent), m_streamId(std::move(streamId)),
      m_player(std::move(player)), m_snapshots(*m_player, this), m_dialogs(dialogs), m_timings(timings),
      m_probe(timings.probeRequestLimit, timings.probeRetryPause),
      m_reconnect(timings.reconnectTimers ? timings.reconnectTimers : qtTimerSource(), timings.stallLimit),
      m_selectedDvrDay(QDateTime::currentDateTime()), m_clipDate(QDateTime::currentDateTime()) {
    m_monitoringTimer.setInterval(m_timings.monitoringPeriod);
    connect(&m_monitoringTimer, &QTimer::timeout, this, [this] { getStreamMonitoringInfo(m_streamId); });
    connect(&m_reconnect, &LiveReconnect::attemptRequested, this, &CameraDetailPageState::reopenLiveStream);
    connect(&m_reconnect, &LiveReconnect::reconnectingChanged, this, &CameraDetailPageState::changed);
    connect(&m_snapshots, &SnapshotTaker::failed, this, &ScreenState::messageRequested);
}

CameraDetailPageState::~CameraDetailPageState() {
    m_monitoringTimer.stop();
    disposePlayerLater(std::move(m_player), this);
}

CameraViewSession& CameraDetailPageState::session() const {
    return AppContext::instance().cameraView();
}

const CameraViewSession& CameraDetailPageState::view() const {
    return session();
}

QDateTime CameraDetailPageState::currentDayDateTime() {
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

void CameraDetailPageState::start() {
    if (m_started)
        return;
    m_started = true;
    if (m_streamId.isEmpty()) {
        emit closeRequested();
        return;
    }
    session().reset();
    // The timeline's marker runs at the rate of the view's playback, which starts at 1x too.
    AppContext::instance().timeline().playbackSpeed = 1;
    m_clipDate = currentDayDateTime();
    emit changed();
    m_monitoringTimer.start();
}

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
    if (const auto& total = view().dvrTotalRange; total && total->model && total->model->from != 0)
        getSingleStreamDvrRanges(m_streamId, QDateTime::currentDateTime());

    co_await getStreamMonitoringInfo(m_streamId);
    if (!self)
        co_return;
    getSingleStreamClipList(m_streamId);
}

QCoro::Task<> CameraDetailPageState::getSingleStream(QString id) {
    QPointer<CameraDetailPageState> self(this);
    if (!checkConnection())
        co_return;
    ApiService api;
    auto record = co_await api.getSingleStream(id);
    if (!self || !succeeded(record))
        co_return;
    session().streamResponse = std::move(record);
    emit changed();
}

QCoro::Task<> CameraDetailPageState::getSingleStreamTotalDvrRecords(QString id) {
    QPointer<CameraDetailPageState> self(this);
    if (!checkConnection())
        co_return;
    ApiService api;
    auto record = co_await api.getSingleStreamDvrRecordDates(id);
    if (!self || !succeeded(record))
        co_return;
    session().dvrTotalRange = std::move(record);
    emit changed();
}

QCoro::Task<> CameraDetailPageState::getSingleStreamDvrRanges(QString id, QDateTime day) {
    QPointer<CameraDetailPageState> self(this);
    if (!checkConnection())
        co_return;
    const quint64 request = ++m_rangesRequest;
    ApiService api;
    auto record = co_await api.getSingleStreamDvrRanges(id, day.toString(QStringLiteral("ddMMyyyy")));
    // An answer overtaken by a newer day's request would put that day's ranges under the newer day.
    if (!self || request != m_rangesRequest || !succeeded(record))
        co_return;
    qCDebug(lcCamera).noquote() << QString::fromStdString(record->toJson().dump());
    ++m_timelineKey;
    session().dvrDailyResponse = std::move(record);
    emit changed();
}

QCoro::Task<> CameraDetailPageState::getStreamMonitoringInfo(QString id) {
    QPointer<CameraDetailPageState> self(this);
    if (!checkConnection())
        co_return;
    ApiService api;
    auto record = co_await api.getStreamMonitoringInfo(id);
    if (!self || !succeeded(record))
        co_return;
    session().monitoringInfo = std::move(record);
    emit changed();
}

QCoro::Task<> CameraDetailPageState::getSingleStreamClipList(QString id) {
    QPointer<CameraDetailPageState> self(this);
    if (!checkConnection())
        co_return;
    ApiService api;
    auto record = co_await api.getClipList(id);
    if (!self || !succeeded(record))
        co_return;
    session().clipList = std::move(record);
    emit changed();
}

QString CameraDetailPageState::liveUrl() const {
    const auto& record = view().streamResponse;
    if (!record || !record->model || !record->model->liveStream)
        return {};
    return record->model->liveStream->streamUrl.value_or(QString());
}

namespace {

std::optional<qint64> streamStatusOf(const std::optional<StreamResponseModel>& record) {
    if (!record || !record->model || !record->model->liveStream)
        return std::nullopt;
    return record->model->liveStream->streamStatus;
}

} // namespace

bool CameraDetailPageState::recordingWindowUsable() const {
    const auto& total = view().dvrTotalRange;
    if (!succeeded(total) || !total->model)
        return false;
    return total->model->from.value_or(0) > 0 && total->model->to.value_or(0) > 0;
}

bool CameraDetailPageState::showsRecordingSpan() const {
    const auto& total = view().dvrTotalRange;
    return succeeded(total) && total->model && total->model->from.value_or(0) > 0;
}

bool CameraDetailPageState::showsLiveBadge() const {
    const auto status = streamStatusOf(view().streamResponse);
    return !(status == 2 || status == 5 || status == 6);
}

bool CameraDetailPageState::showsRecordingBadge() const {
    const auto status = streamStatusOf(view().streamResponse);
    return status == 4 || status == 8;
}

void CameraDetailPageState::initController(const QString& liveUrl) {
    const auto& liveStream = view().streamResponse->model->liveStream;
    const auto status = liveStream->streamStatus;
    session().isBroadcastActive = !(status == 5 || status == 6);
    session().isRecordingActive = liveStream->isRecording.value_or(false);
    emit changed();
    // The live stream starts after the current step, as a task of its own.
    QMetaObject::invokeMethod(
        this, [this, liveUrl] { startLiveStream(liveUrl); }, Qt::QueuedConnection);
}

void CameraDetailPageState::startLiveStream(const QString& liveUrl) {
    m_player->open(liveUrl);
    m_player->play();
    setPlayerMuted();
    connect(m_player.get(), &VideoPlayer::playingChanged, this, &CameraDetailPageState::onPlayingReport);
    connect(m_player.get(), &VideoPlayer::videoParamsChanged, this, &CameraDetailPageState::onVideoParams);
    connect(m_player.get(), &VideoPlayer::errorOccurred, this, &CameraDetailPageState::onPlayerError);
    connect(m_player.get(), &VideoPlayer::positionChanged, &m_reconnect, &LiveReconnect::positionReported);
    emit changed();
}

void CameraDetailPageState::setPlayerMuted() {
    // Despite its name it turns the sound full up: the view has no mute control.
    m_player->setVolume(100);
    emit changed();
}

void CameraDetailPageState::onPlayingReport(bool playing) {
    m_pendingPlaying = playing;
}

void CameraDetailPageState::onVideoParams(int width, int height) {
    if (!m_pendingPlaying)
        return;
    session().isPlaying = *std::exchange(m_pendingPlaying, std::nullopt);
    session().videoResolution = QStringLiteral("%1x%2").arg(width).arg(height);
    emit changed();
    m_reconnect.playingChanged(view().isPlaying);
}

void CameraDetailPageState::onPlayerError(const QString& message) {
    qCDebug(lcCamera) << "player error:" << message;
    session().isPlaying = false;
    emit changed();
    if (view().isLiveMode) {
        m_reconnect.playbackFailed();
    } else {
        m_reconnect.playingChanged(false);
        offerGoLive();
    }
}

void CameraDetailPageState::reopenLiveStream() {
    const QString live = liveUrl();
    if (!live.isEmpty())
        m_player->open(live);
}

QCoro::Task<> CameraDetailPageState::offerGoLive() {
    if (m_recordingErrorShown)
        co_return;
    QPointer<CameraDetailPageState> self(this);
    m_recordingErrorShown = true;
    const Languages& texts = Languages::of(this);
    const bool goLiveChosen = co_await m_dialogs.confirm(texts.warning(), texts.recordingPlaybackFailed(),
                                                         texts.close(), texts.goLive());
    if (!self)
        co_return;
    m_recordingErrorShown = false;
    // The user may have gone live or picked another moment while the message was up.
    if (goLiveChosen && !view().isLiveMode)
        goLive();
}

void CameraDetailPageState::setPlaybackSpeed(double rate) {
    if (view().isLiveMode || !view().isPlaying)
        return;
    m_player->setRate(rate);
    if (m_timeline)
        m_timeline->setPlaybackSpeed(rate);
    session().playbackSpeed = rate;
    emit changed();
}

void CameraDetailPageState::setTimeline(TimelineWidgetState* timeline) {
    m_timeline = timeline;
    if (m_timeline)
        m_timeline->setPaused(m_paused);
}

void CameraDetailPageState::setSelectedDvrPoint(const QDateTime& moment) {
    emit changed();
    qCDebug(lcCamera).noquote() << "Callback :" << moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QString dvrUrl = StreamHelper::generateDvrPlaybackUrl(liveUrl(), StreamHelper::dvrStartOf(moment));
    qCDebug(lcCamera).noquote() << "dvrUrl :" << dvrUrl;
    emit changed();
    probeAndPlay(dvrUrl, moment);
}

QCoro::Task<> CameraDetailPageState::probeAndPlay(QString dvrUrl, QDateTime moment) {
    QPointer<CameraDetailPageState> self(this);
    const quint64 goLivePresses = m_goLivePresses;
    const std::optional<bool> available = co_await streamUrlIsAvailable(dvrUrl);
    if (!self || !available || goLivePresses != m_goLivePresses)
        co_return;
    if (*available) {
        m_player->open(dvrUrl);
        endPause();
        m_recordedStart = moment;
        session().isLiveMode = false;
    } else {
        openLiveStream();
        session().isLiveMode = true;
    }
    m_reconnect.setLive(view().isLiveMode);
    emit changed();
}

void CameraDetailPageState::openLiveStream() {
    // Recorded playback that ended in an error leaves its rate behind: the speed guard above only
    // lets a playing stream change it.
    if (session().playbackSpeed != 1) {
        m_player->setRate(1);
        session().playbackSpeed = 1;
        if (m_timeline)
            m_timeline->setPlaybackSpeed(1);
    }
    m_recordedStart.reset();
    m_player->open(liveUrl());
    endPause();
}

void CameraDetailPageState::endPause() {
    if (!std::exchange(m_paused, false))
        return;
    if (m_timeline)
        m_timeline->setPaused(false);
    emit changed();
}

void CameraDetailPageState::togglePause() {
    if (view().isLiveMode)
        return;
    m_paused = !m_paused;
    m_paused ? m_player->pause() : m_player->play();
    if (m_timeline)
        m_timeline->setPaused(m_paused);
    emit changed();
}

void CameraDetailPageState::seekBy(double seconds) {
    if (view().isLiveMode || !m_player->isSeekable())
        return;
    const double from = m_player->position();
    const double to = std::clamp(from + seconds, 0.0, std::max(0.0, m_player->duration()));
    if (to == from)
        return;
    m_player->seek(to);
    if (m_timeline)
        m_timeline->shiftPlayPosition(to - from);
}

void CameraDetailPageState::zoomTimeline(bool in) {
    if (!m_timeline || !showsTimeline())
        return;
    in ? m_timeline->zoomIn() : m_timeline->zoomOut();
}

QCoro::Task<std::optional<bool>> CameraDetailPageState::streamUrlIsAvailable(QString url) {
    return m_probe.streamUrlIsAvailable(QUrl(url));
}

void CameraDetailPageState::setSelectedDvrDay(const QDateTime& day) {
    m_selectedDvrDay = day;
    emit changed();
    getSingleStreamDvrRanges(m_streamId, day);
    emit dayStripScrollRequested();
}

void CameraDetailPageState::goLive() {
    ++m_goLivePresses;
    setPlaybackSpeed(1);
    openLiveStream();
    setSelectedDvrDay(currentDayDateTime());
    session().isLiveMode = true;
    m_reconnect.setLive(true);
    emit changed();
}

void CameraDetailPageState::takeSnapshot() {
    QString name;
    if (const auto& camera = view().streamResponse; camera && camera->model && camera->model->liveStream)
        name = camera->model->liveStream->displayName.value_or(QString());
    // The recording starts at the moment picked, and the player counts from there.
    const QDateTime moment = !view().isLiveMode && m_recordedStart
                                 ? m_recordedStart->addMSecs(std::llround(m_player->position() * 1000))
                                 : QDateTime::currentDateTime();
    m_snapshots.take(snapshotCameraLabel(name, m_streamId), moment);
}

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

QCoro::Task<> CameraDetailPageState::broadcastCommand(int index) {
    QPointer<CameraDetailPageState> self(this);
    const Languages& texts = Languages::of(this);
    if (index == 0 && view().isBroadcastActive) {
        if (view().isRecordingActive) {
            m_dialogs.inform(texts.warning(), texts.stopRecordingBeforeBroadcast(), texts.ok());
            co_return;
        }
        if (co_await m_dialogs.confirm(texts.warning(), texts.stopBroadcastQuestion(), texts.no(),
                                       texts.yes())) {
            if (self)
                co_await runCommand(Command::StopStreaming);
            co_return;
        }
    } else if (index == 1 && !view().isBroadcastActive) {
        if (co_await m_dialogs.confirm(texts.warning(), texts.startBroadcastQuestion(), texts.no(),
                                       texts.yes())) {
            if (self)
                co_await runCommand(Command::StartStreaming);
            co_return;
        }
    }
    qCDebug(lcCamera) << "pressedCancel";
}

QCoro::Task<> CameraDetailPageState::recordingCommand(int index) {
    QPointer<CameraDetailPageState> self(this);
    const Languages& texts = Languages::of(this);
    if (index == 0 && view().isRecordingActive) {
        if (co_await m_dialogs.confirm(texts.warning(), texts.stopRecordingQuestion(), texts.no(),
                                       texts.yes())) {
            if (self)
                co_await runCommand(Command::StopRecording);
            co_return;
        }
    } else if (index == 1 && !view().isRecordingActive) {
        if (!view().isBroadcastActive) {
            m_dialogs.inform(texts.warning(), texts.recordingNeedsBroadcast(), texts.ok());
            co_return;
        }
        if (co_await m_dialogs.confirm(texts.warning(), texts.startRecordingQuestion(), texts.no(),
                                       texts.yes())) {
            if (self)
                co_await runCommand(Command::StartRecording);
            co_return;
        }
    }
    qCDebug(lcCamera) << "pressedCancel";
}

QCoro::Task<> CameraDetailPageState::runCommand(Command command) {
    QPointer<CameraDetailPageState> self(this);
    setBusy(true);
    if (!checkConnection()) {
        setBusy(false);
        co_return;
    }
    ApiService api;
    std::optional<GenericApiResponseModel> answer;
    switch (command) {
    case Command::StartStreaming:
        answer = co_await api.startStreaming(m_streamId);
        break;
    case Command::StopStreaming:
        answer = co_await api.stopStreaming(m_streamId);
        break;
    case Command::StartRecording:
        answer = co_await api.startRecording(m_streamId);
        break;
    case Command::StopRecording:
        answer = co_await api.stopRecording(m_streamId);
        break;
    }
    // A view closed meanwhile has turned the progress off on its way out and shows nothing more.
    if (!self)
        co_return;
    setBusy(false);
    const Languages& texts = Languages::of(this);
    if (!answer) {
        m_dialogs.inform(texts.warning(), texts.unexpectedError(), texts.ok());
        co_return;
    }
    if (answer->success == true) {
        const bool on = command == Command::StartStreaming || command == Command::StartRecording;
        if (command == Command::StartStreaming || command == Command::StopStreaming)
            session().isBroadcastActive = on;
        else
            session().isRecordingActive = on;
        emit changed();
        m_dialogs.inform(texts.warning(), answer->message.value_or(texts.processSucceeded()), texts.ok());
    } else {
        m_dialogs.inform(texts.warning(), answer->errorMessage.value_or(texts.unexpectedError()), texts.ok());
    }
    qCDebug(lcCamera) << "pressedOK";
}

} // namespace merova
