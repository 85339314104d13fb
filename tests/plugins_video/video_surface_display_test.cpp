// Both render paths on a real display (Xvfb gives Mesa's llvmpipe for the OpenGL path).
#include "hls_server.h"
#include "surface_check.h"

#include "plugins/video_output/video_surface.h"

#include <gtest/gtest.h>

#include <tuple>

namespace merova {
namespace {

enum class Teardown { SurfaceFirst, PlayerFirst };

class VideoSurfaceDisplayTest : public test::ServedStreamTest,
                                public ::testing::WithParamInterface<std::tuple<RenderPath, Teardown>> {
protected:
    void TearDown() override { qunsetenv("MEROVA_RENDER_PATH"); }
};

TEST_P(VideoSurfaceDisplayTest, ShowsThePictureAndTearsDownInEitherOrder) {
    const auto [path, teardown] = GetParam();
    if (path == RenderPath::OpenGl && !probeOpenGlRenderer())
        GTEST_SKIP() << "no OpenGL on this display";
    qputenv("MEROVA_RENDER_PATH", renderPathName(path).toUtf8());
    MpvVideoOutput output;
    ASSERT_EQ(output.renderPath(), renderPathName(path));

    test::PlayingSurface playing(output, *s_server);
    auto* surface = qobject_cast<VideoSurface*>(playing.surface());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->renderPath(), path);
    ASSERT_TRUE(playing.waitForVideoSize());
    EXPECT_TRUE(playing.waitForPicture());

    if (teardown == Teardown::PlayerFirst) {
        playing.player().dispose();
        EXPECT_LT(test::averageBrightness(playing.surface()->grab().toImage()), 5.0);
    }
    // ~PlayingSurface destroys the surface (then the player) for SurfaceFirst.
}

INSTANTIATE_TEST_SUITE_P(Paths, VideoSurfaceDisplayTest,
                         ::testing::Combine(::testing::Values(RenderPath::Software, RenderPath::OpenGl),
                                            ::testing::Values(Teardown::SurfaceFirst, Teardown::PlayerFirst)),
                         [](const auto& info) {
                             return renderPathName(std::get<0>(info.param)).toStdString() +
                                    (std::get<1>(info.param) == Teardown::PlayerFirst ? "_PlayerFirst"
                                                                                      : "_SurfaceFirst");
                         });

} // namespace
} // namespace merova
