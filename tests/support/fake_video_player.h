#pragma once

#include "engine/video_player.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace merova::test {

// A player that records what it is asked to do and answers as a player would: a setter changes
// nothing by itself; the player's report follows at once (the rate, the pause, a new media ending a
// pause), or only when the test sends it with holdReports(). The test sends the other reports by
// emitting the signals, or with reportMedia() and reportPosition(), which also change what the
// getters answer. The calls outlive the player, so a test can still read them after the owner
// disposed of it.
class FakeVideoPlayer final : public VideoPlayer {
public:
    struct Calls {
        QStringList opened;
        int plays = 0;
        int pauses = 0;
        QList<double> volumes;
        QList<double> rates;
        QList<double> seeks;
        QList<bool> frameSteps;
        // The factor and pan of every setZoom().
        QList<std::pair<double, QPointF>> zooms;
        QStringList snapshots;
        bool disposed = false;
        bool destroyed = false;
    };

    FakeVideoPlayer() : m_calls(std::make_shared<Calls>()) {}
    ~FakeVideoPlayer() override { m_calls->destroyed = true; }

    std::shared_ptr<Calls> calls() const { return m_calls; }
    // From now on setters are only recorded; the test reports with reportRate() and reportPaused().
    void holdReports() { m_holdReports = true; }

    void open(const QString& url) override {
        m_calls->opened << url;
        answer([this] { reportPaused(false); });
    }
    void play() override {
        ++m_calls->plays;
        answer([this] { reportPaused(false); });
    }
    void pause() override {
        ++m_calls->pauses;
        answer([this] { reportPaused(true); });
    }
    void setVolume(double percent) override {
        m_calls->volumes << percent;
        m_volume = percent;
    }
    double volume() const override { return m_volume; }
    void setRate(double rate) override {
        m_calls->rates << rate;
        answer([this, rate] { reportRate(rate); });
    }
    double rate() const override { return m_rate; }
    bool isPlaying() const override { return false; }
    bool isPaused() const override { return m_paused; }
    double position() const override { return m_position; }
    double duration() const override { return m_duration; }
    bool isSeekable() const override { return m_seekable; }
    void seek(double seconds) override { m_calls->seeks << seconds; }
    void stepFrame(bool forward) override { m_calls->frameSteps << forward; }
    void setZoom(double factor, QPointF pan) override { m_calls->zooms.append({factor, pan}); }
    void dispose() override { m_calls->disposed = true; }
    // Only recorded: the test writes the file, if any, and emits snapshotFinished().
    void takeSnapshot(const QString& pngPath) override { m_calls->snapshots << pngPath; }

    void reportRate(double rate) {
        if (rate == m_rate)
            return;
        m_rate = rate;
        emit rateChanged(rate);
    }
    // The pause flag, and the playing report that goes with it as the real player sends it.
    void reportPaused(bool paused) {
        if (paused == m_paused)
            return;
        m_paused = paused;
        emit pausedChanged(paused);
        emit playingChanged(!paused);
    }
    // What the player reports once a media is open: its length and whether it can seek.
    void reportMedia(double duration, bool seekable) {
        m_duration = duration;
        emit durationChanged(duration);
        m_seekable = seekable;
        emit seekableChanged(seekable);
    }
    void reportPosition(double seconds) {
        m_position = seconds;
        emit positionChanged(seconds);
    }

private:
    template <typename Report> void answer(Report report) {
        if (!m_holdReports)
            report();
    }

    std::shared_ptr<Calls> m_calls;
    bool m_holdReports = false;
    bool m_paused = false;
    double m_rate = 1.0;
    double m_volume = 100.0;
    double m_position = 0.0;
    double m_duration = 0.0;
    bool m_seekable = false;
};

// The player library a screen takes its players from; it makes fake players and keeps what the last
// one was asked.
class FakeVideoPlayerLibrary final : public VideoPlayerLibrary {
public:
    void ensureInitialized() override {}
    std::unique_ptr<VideoPlayer> createPlayer() override {
        auto player = std::make_unique<FakeVideoPlayer>();
        lastPlayer = player.get();
        lastCalls = player->calls();
        return player;
    }

    QPointer<FakeVideoPlayer> lastPlayer;
    std::shared_ptr<FakeVideoPlayer::Calls> lastCalls;
};

} // namespace merova::test
