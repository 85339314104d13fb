#pragma once

#include "support/hls_server.h"

#include "plugins/video_output/mpv_video_output.h"
#include "plugins/video_player/mpv_player.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace merova::test {

inline constexpr int kWaitMs = 20000;

// Mean grey level (0 to 255) of the picture; a black surface gives about 0.
double averageBrightness(const QImage& picture);

// Waits (bounded) until the grabbed surface shows the test pattern, not black.
::testing::AssertionResult waitForPicture(QWidget& surface);

// A player with a surface in a shown window, playing the test stream; the stream is opened before
// the surface exists, as a screen may do.
class PlayingSurface {
public:
    PlayingSurface(MpvVideoOutput& output, const HlsServer& server);
    ~PlayingSurface();

    MpvPlayer& player() { return *m_player; }
    QWidget& window() { return m_window; }
    QWidget* surface() const { return m_surface.get(); }
    void destroySurface() { m_surface.reset(); }

    // Waits (bounded) until the player reports the stream's video size.
    ::testing::AssertionResult waitForVideoSize();
    // Waits (bounded) until the grabbed surface shows the test pattern, not black.
    ::testing::AssertionResult waitForPicture();

private:
    std::unique_ptr<MpvPlayer> m_player;
    QWidget m_window;
    std::unique_ptr<QWidget> m_surface;
    bool m_sized = false;
};

} // namespace merova::test
