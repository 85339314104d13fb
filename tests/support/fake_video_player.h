#pragma once

#include "engine/video_player.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace merova::test {

// A player that records what it is asked to do; the test sends its reports by emitting its signals.
// The calls outlive the player, so a test can still read them after the owner disposed of it.
class FakeVideoPlayer final : public VideoPlayer {
public:
    struct Calls {
        QStringList opened;
        int plays = 0;
        int pauses = 0;
        QList<double> volumes;
        QList<double> rates;
        bool disposed = false;
        bool destroyed = false;
    };

    FakeVideoPlayer() : m_calls(std::make_shared<Calls>()) {}
    ~FakeVideoPlayer() override { m_calls->destroyed = true; }

    std::shared_ptr<Calls> calls() const { return m_calls; }

    void open(const QString& url) override { m_calls->opened << url; }
    void play() override { ++m_calls->plays; }
    void pause() override { ++m_calls->pauses; }
    void setVolume(double percent) override { m_calls->volumes << percent; }
    void setRate(double rate) override {
        m_calls->rates << rate;
        m_rate = rate;
    }
    double rate() const override { return m_rate; }
    bool isPlaying() const override { return false; }
    double position() const override { return 0.0; }
    void dispose() override { m_calls->disposed = true; }

private:
    std::shared_ptr<Calls> m_calls;
    double m_rate = 1.0;
};

} // namespace merova::test
