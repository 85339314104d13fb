// The digital zoom's maths, in the view's pixels: fitting, zooming around a point, the 1x and 8x
// limits, the pan kept within the picture on every edge, reset and the overview's rectangle.

#include "state/video_zoom.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace merova {
namespace {

// Drives the zoom with view and picture sizes, wheel notches and drags, then compares the
// resulting rectangles with values worked out by hand. One notch multiplies the factor by 1.25, so
// a wanted factor f takes log(f) / log(1.25) notches. The picture's rectangle is in view pixels,
// while the visible part and the pan are in shares of the picture, from which the expected numbers
// follow. The tolerance absorbs the rounding of powers and logarithms; where the code must land
// exactly on a limit, the tests compare without it.
constexpr double kTolerance = 1e-6;

::testing::AssertionResult near(const QPointF& actual, const QPointF& expected,
                                double tolerance = kTolerance) {
    // Each axis is checked by itself. A NaN fails the comparison, so it can never pass as near.
    if (std::abs(actual.x() - expected.x()) <= tolerance && std::abs(actual.y() - expected.y()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ") instead of ("
                                         << expected.x() << ", " << expected.y() << ")";
}

::testing::AssertionResult near(const QRectF& actual, const QRectF& expected) {
    // Comparing two opposite corners covers the size as well as the position.
    if (near(actual.topLeft(), expected.topLeft()) && near(actual.bottomRight(), expected.bottomRight()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "[" << actual.x() << ", " << actual.y() << " " << actual.width() << "x" << actual.height()
           << "] instead of [" << expected.x() << ", " << expected.y() << " " << expected.width() << "x"
           << expected.height() << "]";
}

// The picture point (in shares of the picture) under a view point.
QPointF pictureShareAt(const VideoZoom& zoom, const QPointF& viewPoint) {
    // The rectangle already includes factor and pan, so the result stays the same exactly when the
    // picture point stays under the cursor. Both sizes must be set, or this divides by zero.
    const QRectF picture = zoom.pictureRect();
    return {(viewPoint.x() - picture.left()) / picture.width(),
            (viewPoint.y() - picture.top()) / picture.height()};
}

// Notches may be fractions, as a touchpad sends them, or negative to zoom out. A new case needs a
// total factor between 1 and 8 and a cursor where no edge stops the pan; otherwise the point moves
// for a good reason and the test fails.
struct ZoomAroundCase {
    const char* name;
    QSizeF view;
    QSizeF picture;
    double notches;
    QPointF cursor;
};

class ZoomAroundTest : public ::testing::TestWithParam<ZoomAroundCase> {};

TEST_P(ZoomAroundTest, KeepsThePointUnderTheCursorInPlace) {
    const ZoomAroundCase& c = GetParam();
    VideoZoom zoom;
    zoom.setViewSize(c.view);
    zoom.setPictureSize(c.picture);
    // From a zoomed state already, so that the pan counts too.
    zoom.zoomAt(2, QPointF(c.view.width() * 0.3, c.view.height() * 0.6));
    const QPointF before = pictureShareAt(zoom, c.cursor);
    zoom.zoomAt(c.notches, c.cursor);
    // Notches add up in the exponent: 2 and then 3 more give 1.25 to the power of 5, about 3.05.
    EXPECT_NEAR(zoom.factor(), std::pow(1.25, 2 + c.notches), kTolerance);
    EXPECT_TRUE(near(pictureShareAt(zoom, c.cursor), before));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomAroundTest,
    ::testing::Values(ZoomAroundCase{"CentreOneNotch", {1280, 720}, {1920, 1080}, 1, {640, 360}},
                      ZoomAroundCase{"OffCentreThreeNotches", {1280, 720}, {1920, 1080}, 3, {900, 200}},
                      ZoomAroundCase{"TouchpadFraction", {1280, 720}, {1920, 1080}, 0.15, {400, 500}},
                      ZoomAroundCase{"OutAgain", {1280, 720}, {1920, 1080}, -1, {700, 380}},
                      ZoomAroundCase{"NarrowPictureInWideView", {1280, 720}, {640, 480}, 4, {500, 300}},
                      ZoomAroundCase{"WidePictureInTallView", {400, 800}, {1920, 1080}, 5, {150, 420}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VideoZoomTest, FitsThePictureAndStaysWithinOneToEightTimes) {
    VideoZoom zoom;
    zoom.setViewSize({1280, 720});
    zoom.setPictureSize({640, 480});
    // 4:3 in 16:9: the full height, centred, bars at the sides.
    EXPECT_TRUE(near(zoom.pictureRect(), QRectF(160, 0, 960, 720)));
    EXPECT_FALSE(zoom.isZoomed());

    // The spy starts after the sizes are set, so that it counts only what zooming reports.
    QSignalSpy changes(&zoom, &VideoZoom::changed);
    zoom.zoomAt(-3, {100, 100});
    EXPECT_EQ(zoom.factor(), 1.0);
    EXPECT_TRUE(changes.isEmpty()) << "nothing below 1x, and no report of it";

    // Fifty notches would be a factor of about 70,000, far beyond the limit.
    zoom.zoomAt(50, {100, 100});
    EXPECT_EQ(zoom.factor(), VideoZoom::kMaxFactor);
    zoom.zoomIn();
    EXPECT_EQ(zoom.factor(), VideoZoom::kMaxFactor);
    zoom.zoomOut();
    // The step out starts from 8 and gives 6.4. What went beyond the limit is not remembered, so a
    // single step is enough to see an effect.
    EXPECT_NEAR(zoom.factor(), 8 / 1.25, kTolerance);
}

// A far drag or a zoom at a corner ends with the picture's edge on the view's edge, never inside.
struct EdgeCase {
    // The drag is in view pixels and the expected part in shares of the picture. At 4x the visible
    // part is a quarter of each side, so its left and top can go from 0 to 0.75.
    const char* name;
    QPointF drag;
    QRectF expectedVisible;
};

class PanClampTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(PanClampTest, ThePictureNeverLeavesItsView) {
    VideoZoom zoom;
    zoom.setViewSize({1280, 720});
    zoom.setPictureSize({1920, 1080});
    // About 6.2 notches make 4x. Zooming at the view's centre puts the visible part in the middle,
    // at 0.375, which is where every drag starts.
    zoom.zoomAt(std::log(4) / std::log(1.25), {640, 360});
    ASSERT_NEAR(zoom.factor(), 4, kTolerance);
    zoom.panBy(GetParam().drag);
    EXPECT_TRUE(near(zoom.visibleRect(), GetParam().expectedVisible));
    const QRectF picture = zoom.pictureRect();
    // Left and top at or before 0, right and bottom at or past the view's size: together they mean
    // that no gap opens on any side.
    EXPECT_LE(picture.left(), kTolerance);
    EXPECT_LE(picture.top(), kTolerance);
    EXPECT_GE(picture.right(), 1280 - kTolerance);
    EXPECT_GE(picture.bottom(), 720 - kTolerance);
}

// A drag to the right moves the picture right and so shows more of its left, hence positive drags
// end at 0. The small drag stays clear of the edges: at 4x the picture is 5120x2880, so 160 pixels
// are 0.03125 of its width and 0.375 becomes 0.34375. Going up 90 of 2880 adds the same share to
// the top, giving 0.40625.
INSTANTIATE_TEST_SUITE_P(Edges, PanClampTest,
                         ::testing::Values(EdgeCase{"Left", {1e6, 0}, {0, 0.375, 0.25, 0.25}},
                                           EdgeCase{"Right", {-1e6, 0}, {0.75, 0.375, 0.25, 0.25}},
                                           EdgeCase{"Top", {0, 1e6}, {0.375, 0, 0.25, 0.25}},
                                           EdgeCase{"Bottom", {0, -1e6}, {0.375, 0.75, 0.25, 0.25}},
                                           EdgeCase{"TopLeftCorner", {1e6, 1e6}, {0, 0, 0.25, 0.25}},
                                           EdgeCase{
                                               "BottomRightCorner", {-1e6, -1e6}, {0.75, 0.75, 0.25, 0.25}},
                                           EdgeCase{"SmallDrag", {160, -90}, {0.34375, 0.40625, 0.25, 0.25}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VideoZoomTest, ASideThatStillFitsStaysCentred) {
    VideoZoom zoom;
    zoom.setViewSize({1280, 720});
    zoom.setPictureSize({640, 480});
    // 1.25x: 1200 wide in 1280, so no pan sideways; 900 high in 720, so up and down only.
    zoom.zoomAt(1, {0, 0});
    EXPECT_DOUBLE_EQ(zoom.pan().x(), 0.0);
    EXPECT_TRUE(near(zoom.pictureRect(), QRectF(40, 0, 1200, 900)));
    // The drag asks for far more than there is. Sideways nothing moves, and upwards the top stops
    // at 720 - 900 = -180, which hides 180 / 900 = 0.2 of the picture.
    zoom.panBy({500, -1000});
    EXPECT_DOUBLE_EQ(zoom.pan().x(), 0.0);
    EXPECT_TRUE(near(zoom.pictureRect(), QRectF(40, -180, 1200, 900)));
    EXPECT_TRUE(near(zoom.visibleRect(), QRectF(0, 0.2, 1, 0.8)));
}

TEST(VideoZoomTest, AZoomAtTheCornerShowsThatCornerAsLibmpvPansIt) {
    VideoZoom zoom;
    // View and picture have the same size, so there are no bars and the view's corner is also the
    // picture's.
    zoom.setViewSize({320, 240});
    zoom.setPictureSize({320, 240});
    zoom.zoomAt(std::log(4) / std::log(1.25), {0, 0});
    EXPECT_TRUE(near(zoom.visibleRect(), QRectF(0, 0, 0.25, 0.25)));
    // The middle of the view shows the picture point 0.5 - pan: 0.125 of the picture.
    EXPECT_TRUE(near(zoom.pan(), QPointF(0.375, 0.375)));
}

TEST(VideoZoomTest, ResetAndResizeKeepItSound) {
    VideoZoom zoom;
    zoom.setViewSize({1280, 720});
    zoom.setPictureSize({1920, 1080});
    // Three notches give about 1.95x, and the corner under the cursor stays put, so the visible
    // part ends at 1 both ways.
    zoom.zoomAt(3, {1280, 720});
    const QRectF shown = zoom.visibleRect();
    EXPECT_NEAR(shown.right(), 1, kTolerance);
    EXPECT_NEAR(shown.bottom(), 1, kTolerance);

    // Full screen: the same part of the picture stays in the middle, within bounds.
    zoom.setViewSize({1920, 1080});
    // Both views are 16:9, so the fitted picture grows with the view and the pan, kept in shares,
    // needs no change.
    EXPECT_TRUE(near(zoom.visibleRect(), shown));

    QSignalSpy changes(&zoom, &VideoZoom::changed);
    zoom.reset();
    // Factor and pan both change, yet listeners hear of it once.
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(zoom.factor(), 1.0);
    EXPECT_TRUE(near(zoom.pan(), {0, 0}));
    EXPECT_TRUE(near(zoom.visibleRect(), QRectF(0, 0, 1, 1)));
    zoom.reset();
    EXPECT_EQ(changes.size(), 1) << "a reset at 1x changes nothing";
}

TEST(VideoZoomTest, WithoutSizesItCountsAsFittedAndIgnoresNonsense) {
    VideoZoom zoom;
    // The factor can change before the sizes are known. With no sizes there is nothing to cut off,
    // so the whole picture still counts as visible.
    zoom.zoomIn();
    EXPECT_NEAR(zoom.factor(), 1.25, kTolerance);
    EXPECT_TRUE(near(zoom.visibleRect(), QRectF(0, 0, 1, 1)));
    // A NaN that got in would stay, since every later product or sum with it is NaN too. The call
    // has to leave the state as it was.
    zoom.zoomAt(std::nan(""), {0, 0});
    // One bad coordinate is enough to reject the whole drag; the valid 1 on the other axis is not
    // applied either.
    zoom.panBy({std::nan(""), 1});
    EXPECT_NEAR(zoom.factor(), 1.25, kTolerance);
    EXPECT_TRUE(near(zoom.pan(), {0, 0}));
}

} // namespace
} // namespace merova
