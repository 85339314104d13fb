/*
 * Plays one clip file through its own playback session and passes the session's changes on to the
 * screen. start() queues openClip(), which hands the session the file and the clip's start, so
 * setClipOrigin() has to be called before that queued step runs. The commands then act only in the
 * playing states they allow, and snapshots take their name from the origin and the session's shown
 * moment.
 */
#include "state/clips/watch_clip_screen_state.h"

#include "state/snapshot_naming.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include <utility>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcClip, "merova.clip", QtWarningMsg)

} // namespace

// The snapshot taker is built on the session, so m_playback must stay declared before m_snapshots;
// destruction then also runs in the safe order, the taker first.
WatchClipScreenState::WatchClipScreenState(QString fileUrl, std::unique_ptr<VideoPlayer> player,
                                           QObject* parent)
    : ScreenState(Connectivity(), parent), m_fileUrl(std::move(fileUrl)), m_playback(std::move(player)),
      m_snapshots(m_playback, this) {
    connect(&m_snapshots, &SnapshotTaker::failed, this, &ScreenState::messageRequested);
    connect(&m_playback, &PlaybackSession::changed, this, &ScreenState::changed);
    connect(&m_playback, &PlaybackSession::failed, this,
            [](const QString& message) { qCDebug(lcClip) << "player error:" << message; });
}

WatchClipScreenState::~WatchClipScreenState() {
    qCDebug(lcClip) << "Disposing [Player] and [VideoController]...";
}

void WatchClipScreenState::start() {
    // The exchange sets the flag and returns its old value, so a second call leaves here and the
    // clip is opened once.
    if (std::exchange(m_started, true))
        return;
    emit changed();
    QMetaObject::invokeMethod(this, &WatchClipScreenState::openClip, Qt::QueuedConnection);
}

void WatchClipScreenState::openClip() {
    m_playback.openClip(m_fileUrl, m_clipStart);
    m_playback.setVolume(100);
    emit changed();
}

void WatchClipScreenState::setPlaybackSpeed(double rate) {
    if (isClipPlaying())
        m_playback.setRate(rate);
}

void WatchClipScreenState::togglePause() {
    if (isClipPlaying() || isPaused())
        m_playback.togglePause();
}

void WatchClipScreenState::seekBy(double seconds) {
    if (isClipPlaying())
        m_playback.seekBy(seconds);
}

// Emits nothing: the values are read only when the clip opens and when a snapshot is taken.
void WatchClipScreenState::setClipOrigin(const QString& cameraName, const QDateTime& clipStart) {
    m_cameraName = cameraName;
    m_clipStart = clipStart;
}

void WatchClipScreenState::takeSnapshot() {
    // Only the last suffix goes, so a path ending in "gate.01.mp4" gives "gate.01".
    const QString clipName = QFileInfo(QUrl(m_fileUrl).path()).completeBaseName();
    m_snapshots.take(snapshotCameraLabel(m_cameraName, clipName), m_playback.shownMoment());
}

} // namespace merova
