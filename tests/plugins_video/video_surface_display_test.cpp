// Both render paths on a real display (Xvfb gives Mesa's llvmpipe for the OpenGL path).
#include "support/hls_server.h"
#include "surface_check.h"

#include "plugins/video_output/video_surface.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <tuple>

namespace merova {
namespace {

using namespace std::chrono_literals;

// Any renderer name counts here, a software one such as llvmpipe included, so the OpenGL path can
// be forced on Xvfb although a default output would choose software there.
bool displayHasOpenGl() {
    // The static runs the probe child once per process; later calls read the kept answer, so a
    // display without OpenGL costs one probe, not one per test.
    static const bool hasOpenGl = GlProbe(GlProbe::besideExecutable()).renderer(10s).has_value();
    return hasOpenGl;
}

// A failed read gives nullopt, which never equals a number, so a check such as "drop count is 0"
// cannot pass on a property that was not read.
std::optional<std::int64_t> intProperty(MpvPlayer& player, const char* name) {
    std::int64_t value = 0;
    if (player.mpv()->getProperty(player.handle(), name, MPV_FORMAT_INT64, &value) < 0)
        return std::nullopt;
    return value;
}

// The format passed to libmpv must match the variable's type, since the value is written through
// an untyped pointer; hence one helper for integers and one for doubles.
std::optional<double> doubleProperty(MpvPlayer& player, const char* name) {
    double value = 0;
    if (player.mpv()->getProperty(player.handle(), name, MPV_FORMAT_DOUBLE, &value) < 0)
        return std::nullopt;
    return value;
}

// Which goes first while the other is still alive; neither order may crash or leave a stale
// picture.
enum class Teardown { SurfaceFirst, PlayerFirst };

class VideoSurfaceDisplayTest : public test::ServedStreamTest,
                                public ::testing::WithParamInterface<std::tuple<RenderPath, Teardown>> {
protected:
    // The variable belongs to the whole process. Clearing it here also covers skipped and failed
    // runs, so a forced path does not reach later tests such as the probe cases below, which set
    // none.
    void TearDown() override { qunsetenv("MEROVA_RENDER_PATH"); }
};

TEST_P(VideoSurfaceDisplayTest, ShowsThePictureAndTearsDownInEitherOrder) {
    const auto [path, teardown] = GetParam();
    if (path == RenderPath::OpenGl && !displayHasOpenGl())
        GTEST_SKIP() << "no OpenGL on this display";
    // Set before the output is built; the assertion after it ends the test if the forced path was
    // not taken, so a fallback to software cannot pass as an OpenGL run.
    qputenv("MEROVA_RENDER_PATH", renderPathName(path).toUtf8());
    MpvVideoOutput output;
    ASSERT_EQ(output.renderPath(), renderPathName(path));

    test::PlayingSurface playing(output, *s_server);
    // A player the output cannot render gets a plain placeholder widget, for which this cast gives
    // null.
    auto* surface = qobject_cast<VideoSurface*>(playing.surface());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->renderPath(), path);
    ASSERT_TRUE(playing.waitForVideoSize());
    // Not fatal, so that the teardown below still runs when the picture never came.
    EXPECT_TRUE(playing.waitForPicture());

    if (teardown == Teardown::PlayerFirst) {
        // The surface now outlives the player's core: a grab must still work and give black, a
        // mean below 5 of 255, not the last frame.
        playing.player().dispose();
        EXPECT_LT(test::averageBrightness(playing.surface()->grab().toImage()), 5.0);
    }
    // ~PlayingSurface destroys the surface (then the player) for SurfaceFirst.
}

// Two paths by two orders give four tests, named like "software_PlayerFirst"; gtest needs the
// names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Paths, VideoSurfaceDisplayTest,
                         ::testing::Combine(::testing::Values(RenderPath::Software, RenderPath::OpenGl),
                                            ::testing::Values(Teardown::SurfaceFirst, Teardown::PlayerFirst)),
                         [](const auto& info) {
                             return renderPathName(std::get<0>(info.param)).toStdString() +
                                    (std::get<1>(info.param) == Teardown::PlayerFirst ? "_PlayerFirst"
                                                                                      : "_SurfaceFirst");
                         });

// Surfaces render without waiting for each frame's display time; the core then hands frames over
// when they are due, and the repaints the render context asks for keep the picture moving.
class VideoSurfacePacingTest : public test::ServedStreamTest,
                               public ::testing::WithParamInterface<RenderPath> {
protected:
    // Keeps the forced path out of the tests that run afterwards in this process.
    void TearDown() override { qunsetenv("MEROVA_RENDER_PATH"); }
};

TEST_P(VideoSurfacePacingTest, KeepsThePictureMovingWithoutDroppingFrames) {
    const RenderPath path = GetParam();
    if (path == RenderPath::OpenGl && !displayHasOpenGl())
        GTEST_SKIP() << "no OpenGL on this display";
    qputenv("MEROVA_RENDER_PATH", renderPathName(path).toUtf8());
    MpvVideoOutput output;
    test::PlayingSurface playing(output, *s_server);
    ASSERT_TRUE(playing.waitForPicture());
    // Zero means that libmpv does not hand frames over ahead of their display time.
    EXPECT_EQ(doubleProperty(playing.player(), "video-timing-offset"), 0.0);

    // The test pattern changes every frame: a later grab differs from an earlier one.
    const QImage first = playing.surface()->grab().toImage();
    // Compares whole images, so one changed pixel is enough; a surface that painted only its first
    // frame would run into the time limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return playing.surface()->grab().toImage() != first; }, test::kWaitMs));
    // Through the end of the 4 s stream.
    EXPECT_TRUE(QTest::qWaitFor([&] { return playing.player().position() > 3.5; }, test::kWaitMs));
    // Read after the position has passed 3.5 s, so the counters cover nearly the whole stream.
    EXPECT_EQ(intProperty(playing.player(), "frame-drop-count"), 0);
    EXPECT_EQ(intProperty(playing.player(), "decoder-frame-drop-count"), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, VideoSurfacePacingTest,
                         ::testing::Values(RenderPath::Software, RenderPath::OpenGl),
                         [](const auto& info) { return renderPathName(info.param).toStdString(); });

// The path follows what the probe child says; a child that fails in any way means software.
struct ProbeAnswerCase {
    // Becomes the test's name suffix, so letters and digits only.
    const char* name;
    // Passed to the fake probe; an empty list stands for a program that does not exist.
    QStringList arguments;
    QString expectedPath;
};

class VideoOutputProbeTest : public ::testing::TestWithParam<ProbeAnswerCase> {};

TEST_P(VideoOutputProbeTest, ChoosesThePathFromTheProbeChild) {
    const ProbeAnswerCase& c = GetParam();
    // The missing program covers a child that cannot even start, as opposed to one that starts and
    // then fails.
    const QString program =
        c.arguments.isEmpty()
            ? QStringLiteral("no-such-gl-probe")
            : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fake_gl_probe"));
    MpvVideoOutput output(GlProbe::Command{program, c.arguments});
    EXPECT_EQ(output.renderPath(), c.expectedPath);
}

// The first two children both answer properly and differ only in the renderer's name: llvmpipe
// draws on the CPU, so it leads to the software path. The other four give no usable answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoOutputProbeTest,
    ::testing::Values(
        ProbeAnswerCase{"HardwareGl", {"answer", "Fake GPU 9000"}, "opengl"},
        ProbeAnswerCase{"SoftwareGl", {"answer", "llvmpipe (LLVM 15.0.6, 256 bits)"}, "software"},
        ProbeAnswerCase{"NoContext", {"fail"}, "software"}, ProbeAnswerCase{"Crashes", {"crash"}, "software"},
        ProbeAnswerCase{"Hangs", {"hang"}, "software"}, ProbeAnswerCase{"Missing", {}, "software"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace merova
