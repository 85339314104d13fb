#pragma once

#include "engine/video_player.h"
#include "state/video_zoom.h"

#include <QDateTime>
#include <QObject>
#include <QSize>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace merova {

// What a playback session has open.
enum class PlaybackMode { None, Live, Recorded, Clip };

// The one owner of what a player does. Screens open media and ask for play, pause, rate, seeks and
// frame steps, and for the digital zoom of the picture, only through it; its state (what is open, playing,
// paused, rate, position, picture size) changes only when the player reports, so nobody can disagree with the
// player. Widgets and the other parts of a screen follow its signals.
class PlaybackSession final : public QObject {
    Q_OBJECT
public:
    // The rates of the speed buttons and keys, 1x to 8x.
    static constexpr std::array<double, 5> kRates = {1, 2, 4, 6, 8};

    explicit PlaybackSession(std::unique_ptr<VideoPlayer> player, QObject* parent = nullptr);
    // Disposes of the player after the current step; its reports reach nobody any more.
    ~PlaybackSession() override;

    // Live plays at normal speed: a rate left from recorded playback is set back to 1 first.
    void openLive(const QString& url);
    // An hour of recording starting at `start`, at the rate in force.
    void openRecorded(const QString& url, const QDateTime& start);
    void openClip(const QString& url, const QDateTime& start);
    void play();
    void pause();
    // Resumes a paused picture, pauses a playing one; nothing while nothing is open.
    void togglePause();
    void setRate(double rate);
    // Within the open media (0 to its length), only while it can seek; seekRequested() says how far.
    void seekTo(double seconds);
    void seekBy(double seconds);
    // Recorded media and clips only: one frame forward or back, pausing there; nothing live. The
    // position reports that follow come with frameStepped() too.
    void stepFrame(bool forward);
    bool canStepFrames() const { return m_mode == PlaybackMode::Recorded || m_mode == PlaybackMode::Clip; }
    void setVolume(double percent);
    void takeSnapshot(const QString& pngPath);

    PlaybackMode mode() const { return m_mode; }
    bool isLive() const { return m_mode == PlaybackMode::Live; }
    // The recorded moment the open media starts at; invalid for live.
    QDateTime start() const { return m_start; }
    // The last playing report. The first one after an open, or after an error, is taken once the
    // video parameters that follow it have come; later ones (a pause, a resume) at once. An error
    // clears it.
    bool isPlaying() const { return m_playing; }
    // The player holds the picture because it was asked to pause.
    bool isPaused() const { return m_player->isPaused(); }
    // The picture moves: the player's last playing report, taken at once.
    bool isRunning() const { return m_running; }
    double rate() const { return m_player->rate(); }
    double position() const { return m_player->position(); }
    double duration() const { return m_player->duration(); }
    bool isSeekable() const { return m_player->isSeekable(); }
    double volume() const { return m_player->volume(); }
    // The size of the video since the last open; empty until the player reports one.
    QSize pictureSize() const { return m_pictureSize; }
    // The moment the picture shows: the wall clock live, the start plus the position otherwise.
    QDateTime shownMoment() const;

    // The digital zoom of the picture; the player draws what it says. It stays when other media open
    // in this session (live to recorded and back) and starts at 1x with every new session.
    VideoZoom& zoom() { return m_zoom; }
    const VideoZoom& zoom() const { return m_zoom; }

    // For binding a video surface to the player, and nothing else.
    VideoPlayer& surfacePlayer() const { return *m_player; }

signals:
    // A playing report was taken with the video parameters that followed it.
    void playbackReported(bool playing, QSize pictureSize);
    void runningChanged(bool running);
    void pausedChanged(bool paused);
    void rateChanged(double rate);
    void positionChanged(double seconds);
    // A seek was asked that moves the position by `seconds` (negative: back).
    void seekRequested(double seconds);
    // The position moved by `seconds` after a frame step (negative: back).
    void frameStepped(double seconds);
    void durationChanged(double seconds);
    void seekableChanged(bool seekable);
    void volumeChanged(double percent);
    void failed(const QString& message);
    void snapshotFinished(const QString& pngPath, bool ok);
    // After every change of the state above.
    void changed();

private:
    void open(PlaybackMode mode, const QString& url, const QDateTime& start);
    void follow(VideoPlayer& player);
    void onVideoParams(int width, int height);
    void onError(const QString& message);
    void onPlayingReport(bool playing);
    void takePlayingReport(bool playing);
    void onPosition(double seconds);

    std::unique_ptr<VideoPlayer> m_player;
    PlaybackMode m_mode = PlaybackMode::None;
    QDateTime m_start;
    bool m_playing = false;
    bool m_running = false;
    // A playing report waits for the next video parameters, until one was taken with them.
    std::optional<bool> m_pendingPlaying;
    bool m_pictureReported = false;
    QSize m_pictureSize;
    VideoZoom m_zoom;
    // The position before the reports that follow a frame step; none once a play or a seek is asked
    // or other media open.
    std::optional<double> m_stepFrom;
};

} // namespace merova
