#include "state/clips/watch_clip_screen_state.h"

#include "state/player_disposal.h"
#include "state/snapshot_naming.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include <cmath>

#include <algorithm>
#include <utility>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcClip, "merova.clip", QtWarningMsg)

} // namespace

WatchClipScreenState::WatchClipScreenState(QString fileUrl, std::unique_ptr<VideoPlayer> player,
                                           QObject* parent)
    : ScreenState(Connectivity(), parent), m_fileUrl(std::move(fileUrl)), m_player(std::move(player)),
      m_snapshots(*m_player, this) {
    connect(&m_snapshots, &SnapshotTaker::failed, this, &ScreenState::messageRequested);
}

WatchClipScreenState::~WatchClipScreenState() {
    disposePlayerLater(std::move(m_player), this,
                       [] { qCDebug(lcClip) << "Disposing [Player] and [VideoController]..."; });
}

void WatchClipScreenState::start() {
    if (std::exchange(m_started, true))
        return;
    m_isClipPlaying = false;
    m_clipPlaybackSpeed = 1.0;
    emit changed();
    QMetaObject::invokeMethod(this, &WatchClipScreenState::openClip, Qt::QueuedConnection);
}

void WatchClipScreenState::openClip() {
    m_player->open(m_fileUrl);
    m_player->setVolume(100);
    connect(m_player.get(), &VideoPlayer::playingChanged, this,
            [this](bool playing) { m_pendingPlaying = playing; });
    connect(m_player.get(), &VideoPlayer::videoParamsChanged, this, [this] {
        if (!m_pendingPlaying)
            return;
        m_isClipPlaying = *std::exchange(m_pendingPlaying, std::nullopt);
        emit changed();
    });
    connect(m_player.get(), &VideoPlayer::errorOccurred, this, [this](const QString& message) {
        qCDebug(lcClip) << "player error:" << message;
        m_isClipPlaying = false;
        emit changed();
    });
    emit changed();
}

void WatchClipScreenState::setPlaybackSpeed(double rate) {
    if (!m_isClipPlaying)
        return;
    m_player->setRate(rate);
    m_clipPlaybackSpeed = rate;
    emit changed();
}

void WatchClipScreenState::togglePause() {
    if (!m_isClipPlaying && !m_paused)
        return;
    m_paused = !m_paused;
    m_paused ? m_player->pause() : m_player->play();
    emit changed();
}

void WatchClipScreenState::seekBy(double seconds) {
    if (!m_isClipPlaying || !m_player->isSeekable())
        return;
    const double from = m_player->position();
    const double to = std::clamp(from + seconds, 0.0, std::max(0.0, m_player->duration()));
    if (to != from)
        m_player->seek(to);
}

void WatchClipScreenState::setClipOrigin(const QString& cameraName, const QDateTime& clipStart) {
    m_cameraName = cameraName;
    m_clipStart = clipStart;
}

void WatchClipScreenState::takeSnapshot() {
    const QDateTime moment = m_clipStart.isValid()
                                 ? m_clipStart.addMSecs(std::llround(m_player->position() * 1000))
                                 : QDateTime::currentDateTime();
    const QString clipName = QFileInfo(QUrl(m_fileUrl).path()).completeBaseName();
    m_snapshots.take(snapshotCameraLabel(m_cameraName, clipName), moment);
}

} // namespace merova
