#pragma once

#include "state/playback_session.h"

#include <QObject>

#include <array>
#include <chrono>
#include <functional>
#include <memory>

namespace merova {

// A one-shot wake-up. Destroying it cancels it.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    // Calls the timer's callback once after `delay`; a start while armed replaces the earlier one.
    virtual void start(std::chrono::milliseconds delay) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Where the reconnect takes its wake-ups from: Qt's timers in the program, a clock moved by hand in
// tests. Its timers must not outlive it.
class TimerSource {
public:
    virtual ~TimerSource() = default;
    virtual std::unique_ptr<OneShotTimer> createTimer(std::function<void()> onTimeout) = 0;
};

// Timers on the Qt event loop of the calling thread.
std::shared_ptr<TimerSource> qtTimerSource();

// Keeps a live stream going: after an error report, or when the position has not moved for the stall
// limit once it played (and is not paused by the user), it asks for the live stream to be opened again, 1, 2,
// 4 and 8 s apart and then every 15 s, until playback resumes. It does nothing while recorded playback is on.
class LiveReconnect final : public QObject {
    Q_OBJECT
public:
    // The pauses before the first attempts; every later one waits kSteadyPause.
    static constexpr std::array<std::chrono::milliseconds, 4> kFirstPauses = {
        std::chrono::seconds(1), std::chrono::seconds(2), std::chrono::seconds(4), std::chrono::seconds(8)};
    static constexpr std::chrono::milliseconds kSteadyPause = std::chrono::seconds(15);

    LiveReconnect(std::shared_ptr<TimerSource> timers, std::chrono::milliseconds stallLimit,
                  QObject* parent = nullptr);
    ~LiveReconnect() override;

    bool reconnecting() const { return m_reconnecting; }
    // Attempts made since the stream was last lost.
    int attempts() const { return m_attempts; }

    // Whether the live stream is what the player shows; switching to recorded playback ends a
    // reconnect and keeps it from starting.
    void setLive(bool live);
    // The user paused or resumed: a paused picture is never a stall.
    void setPaused(bool paused);
    // Takes the playing state, the pause and the positions from the session's reports.
    void follow(const PlaybackSession& playback);
    // The player reported an error.
    void playbackFailed();
    // The view's playing flag as it was applied; true ends a reconnect. From the first true on, the
    // stream is watched until it fails or the user pauses it.
    void playingChanged(bool playing);
    // The player's position report; only a step forward counts as a sign of life.
    void positionReported(double seconds);

signals:
    // Open the live stream again.
    void attemptRequested();
    void reconnectingChanged(bool reconnecting);

private:
    void begin();
    void finish();
    void attempt();
    void watchForStall();
    static std::chrono::milliseconds pauseBefore(int attempt);

    std::shared_ptr<TimerSource> m_timers;
    std::chrono::milliseconds m_stallLimit;
    std::unique_ptr<OneShotTimer> m_stallTimer;
    std::unique_ptr<OneShotTimer> m_attemptTimer;
    bool m_live = true;
    bool m_playing = false;
    bool m_paused = false;
    bool m_reconnecting = false;
    int m_attempts = 0;
    double m_lastPosition = 0.0;
};

} // namespace merova
