// The digital zoom and the frame steps on real libmpv, on both render paths (Xvfb gives Mesa's
// llvmpipe for the OpenGL path): zoomed 4x on a corner, the surface shows that corner of the frame
// libmpv saves at the video's own size; a frame step moves the position by one frame, and back.
#include "support/hls_server.h"
#include "surface_check.h"

#include "plugins/video_output/gl_probe.h"
#include "plugins/video_output/render_path.h"
#include "state/video_zoom.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace merova {
namespace {

using namespace std::chrono_literals;

constexpr double kFrameSeconds = 1.0 / 25;

bool displayHasOpenGl() {
    static const bool hasOpenGl = GlProbe(GlProbe::besideExecutable()).renderer(10s).has_value();
    return hasOpenGl;
}

std::optional<double> doubleProperty(MpvPlayer& player, const char* name) {
    double value = 0;
    if (player.mpv()->getProperty(player.handle(), name, MPV_FORMAT_DOUBLE, &value) < 0)
        return std::nullopt;
    return value;
}

// Mean difference per colour channel (0 to 255) of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32).scaled(left.size());
    double sum = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            sum += std::abs(qRed(l[x]) - qRed(r[x])) + std::abs(qGreen(l[x]) - qGreen(r[x])) +
                   std::abs(qBlue(l[x]) - qBlue(r[x]));
    }
    return sum / (3.0 * left.width() * left.height());
}

// The part of the frame a visible rectangle (in shares of the picture) stands for, scaled to `size`.
QImage cut(const QImage& frame, const QRectF& share, const QSize& size) {
    const QRect part = QRectF(share.left() * frame.width(), share.top() * frame.height(),
                              share.width() * frame.width(), share.height() * frame.height())
                           .toAlignedRect();
    return frame.copy(part).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

class VideoZoomDisplayTest : public test::ServedStreamTest, public ::testing::WithParamInterface<RenderPath> {
protected:
    void SetUp() override {
        if (GetParam() == RenderPath::OpenGl && !displayHasOpenGl())
            GTEST_SKIP() << "no OpenGL on this display";
        qputenv("MEROVA_RENDER_PATH", renderPathName(GetParam()).toUtf8());
        m_output = std::make_unique<MpvVideoOutput>();
        ASSERT_EQ(m_output->renderPath(), renderPathName(GetParam()));
        m_playing = std::make_unique<test::PlayingSurface>(*m_output, *s_server);
        ASSERT_TRUE(m_playing->waitForPicture());
        // Paused a second in, so that every grab shows the same frame and steps have room both ways.
        ASSERT_TRUE(QTest::qWaitFor([this] { return player().position() > 1.0; }, test::kWaitMs));
        player().pause();
        ASSERT_TRUE(QTest::qWaitFor([this] { return player().isPaused(); }, test::kWaitMs));
    }
    void TearDown() override {
        m_playing.reset();
        m_output.reset();
        qunsetenv("MEROVA_RENDER_PATH");
    }

    MpvPlayer& player() { return m_playing->player(); }

    std::unique_ptr<MpvVideoOutput> m_output;
    std::unique_ptr<test::PlayingSurface> m_playing;
};

TEST_P(VideoZoomDisplayTest, ZoomedOnACornerTheSurfaceShowsThatCornerOfTheFrame) {
    QWidget& surface = *m_playing->surface();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("frame.png"));
    QSignalSpy saved(&player(), &VideoPlayer::snapshotFinished);
    player().takeSnapshot(path);
    ASSERT_TRUE(saved.wait(test::kWaitMs));
    ASSERT_TRUE(saved[0][1].toBool());
    const QImage frame(path);
    ASSERT_EQ(frame.size(), QSize(test::HlsServer::kWidth, test::HlsServer::kHeight));
    const double unzoomed = meanDifference(surface.grab().toImage(), frame);

    VideoZoom zoom;
    zoom.setViewSize(surface.size());
    zoom.setPictureSize(frame.size());
    zoom.zoomAt(std::log(4.0) / std::log(VideoZoom::kNotchFactor), QPointF(surface.width(), 0));
    ASSERT_NEAR(zoom.factor(), 4.0, 1e-9);
    ASSERT_EQ(zoom.visibleRect(), QRectF(0.75, 0, 0.25, 0.25));
    player().setZoom(zoom.factor(), zoom.pan());

    // The top right quarter of each side, scaled up 4x (scalers differ: a tolerance of 12 of 255).
    const QImage expected = cut(frame, zoom.visibleRect(), surface.size());
    double difference = 255;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            difference = meanDifference(surface.grab().toImage(), expected);
            return difference < 12;
        },
        test::kWaitMs))
        << "mean difference " << difference << " (unzoomed against the frame: " << unzoomed << ")";
    const QImage shown = surface.grab().toImage();
    // The other corners are clearly not what shows.
    for (const QRectF& other :
         {QRectF(0, 0, 0.25, 0.25), QRectF(0, 0.75, 0.25, 0.25), QRectF(0.75, 0.75, 0.25, 0.25)})
        EXPECT_GT(meanDifference(shown, cut(frame, other, surface.size())), 2 * difference + 10);

    // A snapshot while zoomed is still the whole frame, at its own size (the shown part is cut from it).
    const QString zoomedPath = folder.filePath(QStringLiteral("zoomed.png"));
    player().takeSnapshot(zoomedPath);
    ASSERT_TRUE(saved.wait(test::kWaitMs));
    const QImage zoomedFrame(zoomedPath);
    ASSERT_EQ(zoomedFrame.size(), frame.size());
    EXPECT_LT(meanDifference(zoomedFrame, frame), 1.0);

    // Reset: the whole frame again.
    player().setZoom(1.0, {});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return meanDifference(surface.grab().toImage(), frame) < 12; }, test::kWaitMs));

    // Other media in the same player keep the zoom: live to recorded and back asks nothing again.
    player().setZoom(zoom.factor(), zoom.pan());
    player().open(s_server->playlistUrl());
    ASSERT_TRUE(QTest::qWaitFor([this] { return player().isPlaying(); }, test::kWaitMs));
    EXPECT_EQ(doubleProperty(player(), "video-zoom"), 2.0);
    EXPECT_EQ(doubleProperty(player(), "video-pan-x"), zoom.pan().x());
    EXPECT_EQ(doubleProperty(player(), "video-pan-y"), zoom.pan().y());
}

TEST_P(VideoZoomDisplayTest, AFrameStepMovesOneFrameAndBackReturns) {
    const double start = player().position();
    player().stepFrame(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player().position() != start; }, test::kWaitMs));
    // Let any further report of the same step arrive.
    QTest::qWait(0);
    EXPECT_NEAR(player().position() - start, kFrameSeconds, kFrameSeconds / 4);
    EXPECT_TRUE(player().isPaused());

    const double stepped = player().position();
    player().stepFrame(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(player().position() - start) < kFrameSeconds / 4; },
                                test::kWaitMs))
        << "at " << player().position() << ", from " << stepped << ", started at " << start;
    EXPECT_TRUE(player().isPaused());
}

INSTANTIATE_TEST_SUITE_P(Paths, VideoZoomDisplayTest,
                         ::testing::Values(RenderPath::Software, RenderPath::OpenGl),
                         [](const auto& info) { return renderPathName(info.param).toStdString(); });

} // namespace
} // namespace merova
