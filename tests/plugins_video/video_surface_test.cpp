// The software render path on the offscreen platform, which has no OpenGL widgets.
#include "support/hls_server.h"
#include "surface_check.h"

#include "plugins/registration.h"
#include "plugins/video_output/video_surface.h"

#include <gtest/gtest.h>

namespace merova {
namespace {

using VideoSurfaceTest = test::ServedStreamTest;

TEST_F(VideoSurfaceTest, OffscreenTakesTheSoftwarePathEvenWhenOpenGlIsForced) {
    qputenv("MEROVA_RENDER_PATH", "opengl");
    MpvVideoOutput output;
    EXPECT_EQ(output.renderPath(), "software");
    qunsetenv("MEROVA_RENDER_PATH");

    test::PlayingSurface playing(output, *s_server);
    auto* surface = qobject_cast<VideoSurface*>(playing.surface());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->renderPath(), RenderPath::Software);
    ASSERT_TRUE(playing.waitForVideoSize());
    EXPECT_TRUE(playing.waitForPicture());
}

TEST_F(VideoSurfaceTest, PlayerDisposedFirstLeavesABlackSurface) {
    MpvVideoOutput output;
    test::PlayingSurface playing(output, *s_server);
    ASSERT_TRUE(playing.waitForPicture());

    playing.player().dispose();
    EXPECT_LT(test::averageBrightness(playing.surface()->grab().toImage()), 5.0);
}

TEST_F(VideoSurfaceTest, SurfaceDestroyedFirstLeavesThePlayerUsable) {
    MpvVideoOutput output;
    test::PlayingSurface playing(output, *s_server);
    ASSERT_TRUE(playing.waitForPicture());

    playing.destroySurface();
    // A new surface picks the same core up again.
    auto surface = output.createSurface(playing.player(), &playing.window());
    surface->resize(test::HlsServer::kWidth, test::HlsServer::kHeight);
    surface->show();
    playing.player().open(s_server->playlistUrl());
    EXPECT_TRUE(test::waitForPicture(*surface));
}

class ForeignPlayer final : public VideoPlayer {
public:
    void open(const QString&) override {}
    void play() override {}
    void pause() override {}
    void setVolume(double) override {}
    void setRate(double) override {}
    double rate() const override { return 1.0; }
    bool isPlaying() const override { return false; }
    bool isPaused() const override { return false; }
    double position() const override { return 0.0; }
    double duration() const override { return 0.0; }
    bool isSeekable() const override { return false; }
    void seek(double) override {}
    void stepFrame(bool) override {}
    double volume() const override { return 100.0; }
    void dispose() override {}
};

TEST(VideoOutputTest, ForeignOrDeadPlayersGetABlackPlaceholder) {
    MpvVideoOutput output;
    ForeignPlayer foreign;
    MpvPlayer disposed(MpvPlayer::Outputs{QStringLiteral("libmpv"), QStringLiteral("null")});
    disposed.dispose();
    for (VideoPlayer* player : std::initializer_list<VideoPlayer*>{&foreign, &disposed}) {
        const std::unique_ptr<QWidget> surface = output.createSurface(*player, nullptr);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(qobject_cast<VideoSurface*>(surface.get()), nullptr);
        surface->resize(32, 24);
        EXPECT_LT(test::averageBrightness(surface->grab().toImage()), 5.0);
    }
}

TEST(VideoOutputTest, RegistersUnderTheVideoOutputName) {
    PluginRegistrar registrar;
    registerVideoOutputPlugin(registrar);
    EXPECT_NE(qobject_cast<VideoOutput*>(registrar.plugin(kVideoOutputPlugin)), nullptr);
}

} // namespace
} // namespace merova
