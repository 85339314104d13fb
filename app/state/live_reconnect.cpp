#include "state/live_reconnect.h"

#include <QTimer>

namespace merova {

namespace {

class QtOneShotTimer final : public OneShotTimer {
public:
    explicit QtOneShotTimer(std::function<void()> onTimeout) {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(onTimeout));
    }
    void start(std::chrono::milliseconds delay) override { m_timer.start(delay); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class QtTimerSource final : public TimerSource {
public:
    std::unique_ptr<OneShotTimer> createTimer(std::function<void()> onTimeout) override {
        return std::make_unique<QtOneShotTimer>(std::move(onTimeout));
    }
};

} // namespace

std::shared_ptr<TimerSource> qtTimerSource() {
    return std::make_shared<QtTimerSource>();
}

// The timers are made from m_timers, which is declared before them and is therefore set first and
// released after them.
LiveReconnect::LiveReconnect(std::shared_ptr<TimerSource> timers, std::chrono::milliseconds stallLimit,
                             QObject* parent)
    : QObject(parent), m_timers(std::move(timers)), m_stallLimit(stallLimit),
      m_stallTimer(m_timers->createTimer([this] { begin(); })),
      m_attemptTimer(m_timers->createTimer([this] { attempt(); })) {}

LiveReconnect::~LiveReconnect() = default;

void LiveReconnect::setLive(bool live) {
    m_live = live;
    if (!live) {
        m_stallTimer->stop();
        if (m_reconnecting)
            finish();
    } else {
        watchForStall();
    }
}

void LiveReconnect::setPaused(bool paused) {
    m_paused = paused;
    if (paused)
        m_stallTimer->stop();
    else
        watchForStall();
}

void LiveReconnect::follow(const PlaybackSession& playback) {
    // Every playing report counts, also one that repeats the state: a reopened stream that plays
    // again ends the reconnect.
    connect(&playback, &PlaybackSession::playbackReported, this,
            [this](bool playing) { playingChanged(playing); });
    connect(&playback, &PlaybackSession::pausedChanged, this, &LiveReconnect::setPaused);
    connect(&playback, &PlaybackSession::positionChanged, this, &LiveReconnect::positionReported);
    setPaused(playback.isPaused());
}

void LiveReconnect::playbackFailed() {
    m_playing = false;
    begin();
}

void LiveReconnect::playingChanged(bool playing) {
    // A live stream that stops by itself (the player waiting for segments that never come, or taking
    // the missing rest for its end) is watched on: only the user's pause stops the watch.
    if (!playing)
        return;
    m_playing = true;
    if (m_reconnecting)
        finish();
    watchForStall();
}

void LiveReconnect::positionReported(double seconds) {
    const bool advanced = seconds > m_lastPosition;
    m_lastPosition = seconds;
    if (advanced)
        watchForStall();
}

void LiveReconnect::begin() {
    // An error reported during a reconnect must not reset the count, or the pauses would start
    // again from the shortest.
    if (m_reconnecting || !m_live)
        return;
    m_stallTimer->stop();
    m_reconnecting = true;
    m_attempts = 0;
    // The first request goes out after 1 s. attempt() then raises the count to 1 and waits
    // kFirstPauses[1], 2 s, so requests follow 1, 3, 7, 15 and 30 s after begin().
    m_attemptTimer->start(pauseBefore(0));
    emit reconnectingChanged(true);
}

void LiveReconnect::finish() {
    m_reconnecting = false;
    m_attempts = 0;
    m_attemptTimer->stop();
    emit reconnectingChanged(false);
}

void LiveReconnect::attempt() {
    ++m_attempts;
    // Armed before the request, whose handler may end the reconnect at once.
    m_attemptTimer->start(pauseBefore(m_attempts));
    emit attemptRequested();
}

void LiveReconnect::watchForStall() {
    // A picture the user paused stands still on purpose.
    if (m_live && m_playing && !m_paused && !m_reconnecting)
        m_stallTimer->start(m_stallLimit);
}

std::chrono::milliseconds LiveReconnect::pauseBefore(int attempt) {
    return attempt < static_cast<int>(kFirstPauses.size()) ? kFirstPauses[static_cast<std::size_t>(attempt)]
                                                           : kSteadyPause;
}

} // namespace merova
