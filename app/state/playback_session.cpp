#include "state/playback_session.h"

#include "state/player_disposal.h"

#include <algorithm>
#include <cmath>

namespace merova {

PlaybackSession::PlaybackSession(std::unique_ptr<VideoPlayer> player, QObject* parent)
    : QObject(parent), m_player(std::move(player)) {
    follow(*m_player);
    connect(&m_zoom, &VideoZoom::changed, this, [this] { m_player->setZoom(m_zoom.factor(), m_zoom.pan()); });
}

PlaybackSession::~PlaybackSession() {
    disposePlayerLater(std::move(m_player), this);
}

void PlaybackSession::follow(VideoPlayer& player) {
    connect(&player, &VideoPlayer::playingChanged, this, &PlaybackSession::onPlayingReport);
    connect(&player, &VideoPlayer::videoParamsChanged, this, &PlaybackSession::onVideoParams);
    connect(&player, &VideoPlayer::errorOccurred, this, &PlaybackSession::onError);
    const auto relay = [this](auto report, auto signal) {
        connect(m_player.get(), report, this, [this, signal](auto value) {
            emit(this->*signal)(value);
            emit changed();
        });
    };
    relay(&VideoPlayer::pausedChanged, &PlaybackSession::pausedChanged);
    relay(&VideoPlayer::rateChanged, &PlaybackSession::rateChanged);
    relay(&VideoPlayer::durationChanged, &PlaybackSession::durationChanged);
    relay(&VideoPlayer::seekableChanged, &PlaybackSession::seekableChanged);
    relay(&VideoPlayer::volumeChanged, &PlaybackSession::volumeChanged);
    // Positions come with every frame; whoever draws them listens to positionChanged alone.
    connect(&player, &VideoPlayer::positionChanged, this, &PlaybackSession::onPosition);
    connect(&player, &VideoPlayer::snapshotFinished, this, &PlaybackSession::snapshotFinished);
}

void PlaybackSession::openLive(const QString& url) {
    if (rate() != 1)
        m_player->setRate(1);
    open(PlaybackMode::Live, url, {});
}

void PlaybackSession::openRecorded(const QString& url, const QDateTime& start) {
    open(PlaybackMode::Recorded, url, start);
}

void PlaybackSession::openClip(const QString& url, const QDateTime& start) {
    open(PlaybackMode::Clip, url, start);
}

void PlaybackSession::open(PlaybackMode mode, const QString& url, const QDateTime& start) {
    m_mode = mode;
    m_start = start;
    m_pictureSize = QSize();
    m_pictureReported = false;
    m_pendingPlaying.reset();
    m_stepFrom.reset();
    m_player->open(url);
    emit changed();
}

void PlaybackSession::play() {
    m_stepFrom.reset();
    m_player->play();
}

void PlaybackSession::pause() {
    m_player->pause();
}

void PlaybackSession::togglePause() {
    if (m_mode == PlaybackMode::None)
        return;
    isPaused() ? play() : pause();
}

void PlaybackSession::setRate(double rate) {
    m_player->setRate(rate);
}

void PlaybackSession::seekTo(double seconds) {
    if (!isSeekable() || !std::isfinite(seconds))
        return;
    const double from = position();
    const double to = std::clamp(seconds, 0.0, std::max(0.0, duration()));
    if (to == from)
        return;
    m_stepFrom.reset();
    m_player->seek(to);
    emit seekRequested(to - from);
}

void PlaybackSession::seekBy(double seconds) {
    seekTo(position() + seconds);
}

void PlaybackSession::stepFrame(bool forward) {
    if (!canStepFrames())
        return;
    if (!m_stepFrom)
        m_stepFrom = position();
    m_player->stepFrame(forward);
}

void PlaybackSession::onPosition(double seconds) {
    emit positionChanged(seconds);
    // A step runs the picture for one frame, so the steps' reports count until a play is asked.
    if (!m_stepFrom)
        return;
    const double moved = seconds - *std::exchange(m_stepFrom, seconds);
    if (moved != 0)
        emit frameStepped(moved);
}

void PlaybackSession::setVolume(double percent) {
    m_player->setVolume(percent);
}

void PlaybackSession::takeSnapshot(const QString& pngPath) {
    m_player->takeSnapshot(pngPath);
}

QDateTime PlaybackSession::shownMoment() const {
    if (m_mode == PlaybackMode::Live || !m_start.isValid())
        return QDateTime::currentDateTime();
    return m_start.addMSecs(std::llround(position() * 1000));
}

void PlaybackSession::onPlayingReport(bool playing) {
    if (playing != m_running) {
        m_running = playing;
        emit runningChanged(playing);
        emit changed();
    }
    // Once the picture of this media is known, a pause or a resume needs no new video parameters,
    // which the player sends only when the picture changes.
    if (m_pictureReported)
        takePlayingReport(playing);
    else
        m_pendingPlaying = playing;
}

void PlaybackSession::onVideoParams(int width, int height) {
    m_pictureSize = QSize(width, height);
    m_zoom.setPictureSize(m_pictureSize);
    if (!m_pendingPlaying) {
        emit changed();
        return;
    }
    m_pictureReported = true;
    takePlayingReport(*std::exchange(m_pendingPlaying, std::nullopt));
}

void PlaybackSession::takePlayingReport(bool playing) {
    m_playing = playing;
    emit playbackReported(m_playing, m_pictureSize);
    emit changed();
}

void PlaybackSession::onError(const QString& message) {
    m_pictureReported = false;
    if (std::exchange(m_running, false))
        emit runningChanged(false);
    m_playing = false;
    emit failed(message);
    emit changed();
}

} // namespace merova
