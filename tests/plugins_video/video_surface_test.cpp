// The software render path on the offscreen platform, which has no OpenGL widgets.
#include "support/hls_server.h"
#include "surface_check.h"

#include "plugins/registration.h"
#include "plugins/video_output/video_surface.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace merova {
namespace {

using VideoSurfaceTest = test::ServedStreamTest;

TEST_F(VideoSurfaceTest, OffscreenTakesTheSoftwarePathEvenWhenOpenGlIsForced) {
    // The variable is set before the output is constructed, so it is in force for the constructor
    // as well as for renderPath().
    qputenv("MEROVA_RENDER_PATH", "opengl");
    MpvVideoOutput output;
    EXPECT_EQ(output.renderPath(), "software");
    // The environment belongs to the whole process, so the setting must go before other tests run.
    // The check above is an EXPECT, so a failure there still reaches this line.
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

    // The widget outlives the player here, so the grab has to paint without a live core behind it.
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

// Waits (bounded) until the surface, twice as wide as the picture's shape, shows the picture in its
// middle half and black in the quarters beside it.
::testing::AssertionResult waitForCentredPicture(QWidget& surface) {
    constexpr int kWidth = test::HlsServer::kWidth;
    constexpr int kHeight = test::HlsServer::kHeight;
    double left = 0;
    double middle = 0;
    double right = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            const QImage picture = surface.grab().toImage();
            left = test::averageBrightness(picture.copy(0, 0, kWidth / 2 - 2, kHeight));
            middle = test::averageBrightness(picture.copy(kWidth / 2 + 2, 0, kWidth - 4, kHeight));
            right = test::averageBrightness(picture.copy(3 * kWidth / 2 + 2, 0, kWidth / 2 - 2, kHeight));
            return middle > 40.0 && left < 5.0 && right < 5.0;
        },
        test::kWaitMs);
    if (shown)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "mean grey left " << left << ", middle " << middle << ", right " << right;
}

// The rectangles a widget is asked to repaint.
class PaintedRects final : public QObject {
public:
    explicit PaintedRects(QWidget& widget) { widget.installEventFilter(this); }
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

// A surface wider than the picture's shape shows the picture centred at its full height and black
// beside it, whether the surface was there before the stream's size was known or came after; a new
// frame repaints the picture alone, not the bars.
TEST_F(VideoSurfaceTest, APictureOfAnotherShapeIsCentredBetweenBlackBars) {
    MpvVideoOutput output;
    test::PlayingSurface playing(output, *s_server);
    playing.window().resize(2 * test::HlsServer::kWidth, test::HlsServer::kHeight);
    ASSERT_TRUE(playing.waitForVideoSize());
    EXPECT_TRUE(waitForCentredPicture(*playing.surface()));
    auto* renderer = playing.surface()->findChild<QWidget*>();
    ASSERT_NE(renderer, nullptr);
    // What was asked before the filter came may be repainted whole; the frames after that are not.
    PaintedRects painted(*renderer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !painted.rects.empty(); }, test::kWaitMs));
    painted.rects.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.rects.size() >= 3; }, test::kWaitMs));
    const QRect picture(test::HlsServer::kWidth / 2, 0, test::HlsServer::kWidth, test::HlsServer::kHeight);
    for (const QRect& rect : painted.rects)
        EXPECT_EQ(rect, picture);

    playing.destroySurface();
    auto later = output.createSurface(playing.player(), &playing.window());
    later->resize(2 * test::HlsServer::kWidth, test::HlsServer::kHeight);
    later->show();
    playing.player().open(s_server->playlistUrl());
    EXPECT_TRUE(waitForCentredPicture(*later));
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
    // The two objects have different static types, so the list holds base pointers: one player of
    // the wrong type, and one of the right type that is already disposed.
    for (VideoPlayer* player : std::initializer_list<VideoPlayer*>{&foreign, &disposed}) {
        const std::unique_ptr<QWidget> surface = output.createSurface(*player, nullptr);
        ASSERT_NE(surface, nullptr);
        // The fallback must be a real widget but not a VideoSurface, so callers can lay it out
        // without a null check.
        EXPECT_EQ(qobject_cast<VideoSurface*>(surface.get()), nullptr);
        surface->resize(32, 24);
        EXPECT_LT(test::averageBrightness(surface->grab().toImage()), 5.0);
    }
}

TEST(VideoOutputTest, RegistersUnderTheVideoOutputName) {
    PluginRegistrar registrar;
    registerVideoOutputPlugin(registrar);
    // The cast fails on a missing entry as well as on a plugin of another type under that name.
    EXPECT_NE(qobject_cast<VideoOutput*>(registrar.plugin(kVideoOutputPlugin)), nullptr);
}

} // namespace
} // namespace merova
