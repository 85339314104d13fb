/*
 * Drives the player's control bar and the zoom overlay with a fake player, real widgets and
 * simulated mouse input. A test acts from two sides: it clicks or drags a control and reads what
 * the player was asked from its call record, or it makes the player report something and reads
 * what the bar shows. The session stands between the two and owns the player. The bar has to be
 * brought up by a mouse move before its buttons can be clicked, so most fixture tests begin that
 * way. One fixture keeps the bar up for a minute and its subclass hides it quickly, to test the
 * hiding itself.
 */
#include "widgets/player_controls.h"
#include "widgets/video_zoom_overlay.h"

#include "support/fake_video_player.h"
#include "support/wait.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace merova {
namespace {

using namespace std::chrono_literals;
using test::FakeVideoPlayer;

// Upper limit in milliseconds for each wait; it has to stay well above the 150 ms hide delay.
constexpr int kWaitMs = 5000;

// A card with a video surface over all of it and the bar on top, shown in a window.
class PlayerControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_card.resize(640, 360);
        m_surface = new QWidget(&m_card);
        m_surface->setGeometry(m_card.rect());
        // Calling the virtual `hideDelay()` works here because SetUp runs on the finished object;
        // from the fixture's constructor the subclass's value would not be used. The bar is
        // created after the surface, which puts it above the surface in the card.
        m_controls = new PlayerControls(m_playback, &m_card, hideDelay());
        m_controls->watch(m_surface);
        m_card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_card));
    }

    // Long enough that the bar does not hide in the middle of a test that is about something else.
    virtual std::chrono::milliseconds hideDelay() const { return 60s; }

    // Finds a part of the bar by object name. ASSERT cannot be used in a function that returns a
    // value, so a missing part is recorded as a failure and null is returned; callers check before
    // they use it.
    template <typename Part> Part* part(const char* name) const {
        auto* found = m_controls->findChild<Part*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // A mouse move over the video, which brings the bar up. Two steps: a move to where the cursor
    // already is (left there by an earlier test) sends no event.
    void moveOverVideo(QPoint at = {100, 100}) {
        QTest::mouseMove(m_surface, at);
        QTest::mouseMove(m_surface, at + QPoint(1, 1));
        // A failure here ends only this helper, not the test that called it.
        ASSERT_TRUE(test::waitUntil([&] { return m_controls->isVisible(); }, kWaitMs));
    }

    void click(QAbstractButton* button) {
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<FakeVideoPlayer> m_owned = std::make_unique<FakeVideoPlayer>();
    // Members are initialised in the order they are declared, so this reference must stand between
    // the two others. It binds to the player while `m_owned` still holds it; the session then
    // takes the player over and `m_owned` is left null.
    FakeVideoPlayer& m_player = *m_owned;
    // Outlives the card and the bar in it.
    PlaybackSession m_playback{std::move(m_owned)};
    QWidget m_card;
    QWidget* m_surface = nullptr;
    PlayerControls* m_controls = nullptr;
};

class PlayerControlsHidingTest : public PlayerControlsTest {
protected:
    // Short enough to wait for, and also the unit for the wait in the resting test.
    std::chrono::milliseconds hideDelay() const override { return 150ms; }
};

TEST_F(PlayerControlsHidingTest, MovesOverTheVideoShowTheBarAtTheBottomUntilTheDelayPasses) {
    EXPECT_FALSE(m_controls->isVisible());
    // The card itself and the surface over it both bring the bar up.
    for (QWidget* target : {static_cast<QWidget*>(&m_card), m_surface}) {
        SCOPED_TRACE(target == m_surface ? "surface" : "card");
        // The event is sent directly to each target, so the result does not depend on where the
        // cursor is or which widget lies on top.
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), target->mapToGlobal(QPointF(50, 50)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        EXPECT_TRUE(m_controls->isVisible());
        // `QRect::bottom()` is the last row inside the rectangle, so in a card 360 high the bar
        // ends at 359.
        EXPECT_EQ(m_controls->geometry().bottom(), m_card.height() - 1);
        EXPECT_EQ(m_controls->width(), m_card.width());
        // The bar must be gone again before the second pass, or the surface's move would prove
        // nothing.
        EXPECT_TRUE(test::waitUntil([&] { return !m_controls->isVisible(); }, kWaitMs));
    }

    // It follows the card's size.
    moveOverVideo();
    m_card.resize(800, 450);
    EXPECT_EQ(m_controls->geometry().bottom(), 449);
    EXPECT_EQ(m_controls->width(), 800);
}

TEST_F(PlayerControlsHidingTest, StaysWhileTheMouseRestsOnTheBar) {
    moveOverVideo();
    QTest::mouseMove(m_controls, QPoint(m_controls->width() / 2, m_controls->height() / 2));
    // Four delays, 600 ms, so a timer that kept running would have hidden the bar by now.
    QTest::qWait(static_cast<int>(hideDelay().count() * 4));
    EXPECT_TRUE(m_controls->isVisible());

    // Once the mouse leaves the bar the delay starts again.
    QTest::mouseMove(m_surface, QPoint(100, 100));
    EXPECT_TRUE(test::waitUntil([&] { return !m_controls->isVisible(); }, kWaitMs));
}

// Steps applied in order to one bar: what the player reports, and whether the position bar shows.
struct SeekabilityStep {
    const char* what;
    double duration;
    bool seekable;
    // Expected only when the media is seekable and its length is above zero; one of the two is not
    // enough, as the step with unknown length shows.
    bool positionShown;
};

TEST_F(PlayerControlsTest, PositionBarShowsOnlyWhileTheMediaCanSeek) {
    auto* slider = part<QSlider>("positionSlider");
    auto* time = part<QLabel>("positionText");
    ASSERT_TRUE(slider && time);
    // `isVisibleTo` leaves the hidden bar out of account. Plain `isVisible` would be false here
    // whatever the slider's own state.
    EXPECT_FALSE(slider->isVisibleTo(m_controls)) << "before anything is open";

    const SeekabilityStep steps[] = {
        {"live stream", 2.9, false, false},  {"recording", 3600, true, true},
        {"back to live", 0, false, false},   {"seekable, length unknown", 0, true, false},
        {"recording again", 60, true, true},
    };
    moveOverVideo();
    for (const SeekabilityStep& step : steps) {
        SCOPED_TRACE(step.what);
        m_player.reportMedia(step.duration, step.seekable);
        EXPECT_EQ(slider->isVisibleTo(m_controls), step.positionShown);
        EXPECT_EQ(time->isVisibleTo(m_controls), step.positionShown);
        if (step.positionShown) {
            // The slider counts in milliseconds and the player in seconds, so a 60 second
            // recording gives a maximum of 60000.
            EXPECT_EQ(slider->maximum(), static_cast<int>(step.duration * 1000));
        }
    }
    // Changing the slider's range and value from a report must not be taken for a seek by the
    // user.
    EXPECT_TRUE(m_player.calls()->seeks.isEmpty());
}

struct TimeCase {
    double duration;
    double position;
    const char* text;
};

TEST_F(PlayerControlsTest, TimeTextFollowsThePositionReports) {
    // Fractions are cut off, not rounded: 10.7 shows as 0:10 and 59:59.5 as 59:59. The length
    // picks the format for both halves: from 3600 seconds on, hours are shown even for a position
    // of 75 seconds, as 0:01:15. In the last case 4000 is 3600 + 6 * 60 + 40, so 1:06:40.
    const TimeCase cases[] = {
        {60, 10.7, "0:10 / 1:00"},
        {59 * 60 + 59.5, 600, "10:00 / 59:59"},
        {3600, 75.4, "0:01:15 / 1:00:00"},
        {5000, 4000, "1:06:40 / 1:23:20"},
    };
    moveOverVideo();
    auto* slider = part<QSlider>("positionSlider");
    auto* time = part<QLabel>("positionText");
    ASSERT_TRUE(slider && time);
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.text);
        m_player.reportMedia(c.duration, true);
        m_player.reportPosition(c.position);
        EXPECT_EQ(time->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(slider->value(), static_cast<int>(c.position * 1000));
    }
}

TEST_F(PlayerControlsTest, PositionReportsWhileHiddenAreShownWhenTheBarComesBack) {
    // Both reports arrive before the bar has ever been shown; the values must be there as soon as
    // it comes up.
    m_player.reportMedia(60, true);
    m_player.reportPosition(42);
    moveOverVideo();
    EXPECT_EQ(part<QLabel>("positionText")->text(), QStringLiteral("0:42 / 1:00"));
    EXPECT_EQ(part<QSlider>("positionSlider")->value(), 42000);
}

TEST_F(PlayerControlsTest, DraggingThePositionSeeksOnceOnRelease) {
    m_player.reportMedia(60, true);
    moveOverVideo();
    // Six of sixty seconds puts the handle near the left end, well away from where the drag will
    // finish.
    m_player.reportPosition(6);
    auto* slider = part<QSlider>("positionSlider");
    ASSERT_TRUE(slider);
    // The drag has to begin on the handle, and only the style knows where that is. The option is
    // filled in by hand because the slider's own `initStyleOption` is protected.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.subControls = QStyle::SC_All;
    const QRect handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    const QPoint from = handle.center();
    // Three quarters of the width is about 45 seconds of 60, safely past the 30000 checked below.
    const QPoint to(slider->width() * 3 / 4, from.y());

    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(slider, QPoint((from.x() + to.x()) / 2, from.y()));
    QTest::mouseMove(slider, to);
    ASSERT_TRUE(slider->isSliderDown());
    const int dragged = slider->sliderPosition();
    EXPECT_GT(dragged, 30000);
    // The player goes on reporting; the handle stays where the user holds it, and nothing seeks yet.
    m_player.reportPosition(7);
    EXPECT_EQ(slider->sliderPosition(), dragged);
    EXPECT_TRUE(m_player.calls()->seeks.isEmpty());
    // The text follows the held handle and not the reported 7 seconds. Four characters are enough
    // because the dragged value lies between 30 and 60 seconds, for example "0:45".
    EXPECT_EQ(part<QLabel>("positionText")->text().left(4), QString("0:%1").arg(dragged / 1000));

    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
    // One seek for the whole drag, converted back to seconds: a handle at 45000 would ask for
    // 45.0.
    EXPECT_EQ(m_player.calls()->seeks, QList<double>{dragged / 1000.0});
}

// The button asks the session; its icon follows the pause the player reports, also a pause that
// came from elsewhere (a key, the player itself).
TEST_F(PlayerControlsTest, PlayPauseAsksTheSessionAndFollowsThePlayersPause) {
    moveOverVideo();
    auto* button = part<QToolButton>("playPauseButton");
    ASSERT_TRUE(button);
    const auto calls = m_player.calls();
    m_playback.openClip(QStringLiteral("http://127.0.0.1:9/clip.mp4"), {});
    // From here the pause state changes only when the test reports it, which separates the click's
    // request from the player's answer.
    m_player.holdReports();

    EXPECT_EQ(button->toolTip(), QStringLiteral("Pause"));
    click(button);
    EXPECT_EQ(calls->pauses, 1);
    // Nothing changes until the player says so.
    EXPECT_EQ(button->toolTip(), QStringLiteral("Pause"));
    m_player.reportPaused(true);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Play"));
    click(button);
    EXPECT_EQ(calls->plays, 1);
    m_player.reportPaused(false);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Pause"));

    // This pause comes without a click. The next click must then ask to play, which makes 2 plays
    // and leaves the pauses at 1; a button that kept its own toggle would get this wrong.
    m_player.reportPaused(true);
    click(button);
    EXPECT_EQ(calls->plays, 2);
    EXPECT_EQ(calls->pauses, 1);
}

TEST_F(PlayerControlsTest, VolumeSliderSetsTheVolumeAndFollowsThePlayer) {
    moveOverVideo();
    auto* slider = part<QSlider>("volumeSlider");
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->value(), 100);

    // A click left of the handle steps the volume down by a page.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(2, slider->height() / 2));
    // One page is 10, so the first step from 100 asks the player for 90.
    EXPECT_EQ(m_player.calls()->volumes, QList<double>{90.0});

    // A report of the player moves the handle without being sent back.
    emit m_player.volumeChanged(30);
    EXPECT_EQ(slider->value(), 30);
    EXPECT_EQ(m_player.calls()->volumes.size(), 1);
}

TEST_F(PlayerControlsTest, FullScreenButtonAsksForFullScreen) {
    moveOverVideo();
    QSignalSpy toggled(m_controls, &PlayerControls::fullScreenToggled);
    auto* button = part<QToolButton>("fullScreenButton");
    ASSERT_TRUE(button);
    click(button);
    // The bar only emits the signal; showing the full screen is left to whoever listens, and the
    // player is not asked to open anything.
    EXPECT_EQ(toggled.size(), 1);
    EXPECT_TRUE(m_player.calls()->opened.isEmpty());
}

// Written without the fixture, because there the session outlives the bar and here it has to go
// first.
TEST(PlayerControlsLifetimeTest, ButtonsDoNothingOnceTheSessionIsGone) {
    QWidget card;
    card.resize(320, 180);
    auto player = std::make_unique<FakeVideoPlayer>();
    // The record is shared, so it can still be read after the session and its player are gone.
    const auto calls = player->calls();
    auto playback = std::make_unique<PlaybackSession>(std::move(player));
    // On the stack although it has a parent: being declared after the card, it is destroyed first
    // and leaves the card's child list, so the card does not delete it again.
    PlayerControls controls(*playback, &card);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QTest::mouseMove(&card, QPoint(10, 10));
    ASSERT_TRUE(test::waitUntil([&] { return controls.isVisible(); }, kWaitMs));
    // The bar stays on screen, so the click below reaches a button whose session no longer exists.
    playback.reset();
    QTest::mouseClick(controls.findChild<QToolButton*>("playPauseButton"), Qt::LeftButton);
    EXPECT_EQ(calls->plays, 0);
    EXPECT_EQ(calls->pauses, 0);
}

TEST_F(PlayerControlsTest, FrameStepButtonsStepRecordedMediaAndStayDisabledLive) {
    m_playback.openLive(QStringLiteral("http://127.0.0.1:9/live.m3u8"));
    moveOverVideo();
    auto* back = part<QToolButton>("frameBackButton");
    auto* forward = part<QToolButton>("frameForwardButton");
    ASSERT_TRUE(back && forward);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_FALSE(forward->accessibleName().isEmpty());

    // The same bar goes from live to recorded media, so the buttons have to be enabled by the
    // change and not only when the bar is built.
    m_playback.openRecorded(QStringLiteral("http://127.0.0.1:9/hour.m3u8"), QDateTime::currentDateTime());
    EXPECT_TRUE(back->isEnabled());
    click(forward);
    click(back);
    // True stands for a step forward and false for a step back, in the order of the clicks.
    EXPECT_EQ(m_player.calls()->frameSteps, (QList<bool>{true, false}));
}

// The zoom's overlay over the same card: the wheel zooms around the cursor, a drag pans, the "1:1"
// button and the overview show only while zoomed, and the level shows for a moment.
TEST_F(PlayerControlsTest, TheZoomOverlayTakesTheWheelAndTheDragAndResets) {
    auto* overlay = new VideoZoomOverlay(m_playback.zoom(), m_surface, Qt::BottomLeftCorner, QPoint(10, 10));
    VideoZoom& zoom = m_playback.zoom();
    // The zoom learns the picture's size from this report. The picture and the 640 by 360 surface
    // are both 16:9.
    emit m_player.videoParamsChanged(1280, 720);
    EXPECT_EQ(zoom.viewSize(), QSizeF(640, 360));
    EXPECT_FALSE(overlay->isVisible());

    const QPointF corner(600, 40);
    // An angle delta of 240 is two wheel notches of 120. Each multiplies the zoom by 1.25, and
    // 1.25 * 1.25 = 1.5625, which the label rounds to 1.6x.
    QWheelEvent notch(corner, m_surface->mapToGlobal(corner), {}, {0, 240}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_surface, &notch);
    EXPECT_NEAR(zoom.factor(), 1.5625, 1e-9);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(overlay->levelLabel()->isVisible());
    EXPECT_EQ(overlay->levelLabel()->text(), QStringLiteral("Zoom 1.6x"));
    EXPECT_FALSE(overlay->resetButton()->accessibleName().isEmpty());
    EXPECT_EQ(overlay->resetButton()->focusPolicy(), Qt::StrongFocus);
    // Inside the card, at its bottom left.
    EXPECT_EQ(overlay->geometry().bottomLeft(), QPoint(10, 360 - 10 - 1));
    // Only the level label goes after a moment; the overlay's reset button is still needed below.
    EXPECT_TRUE(test::waitUntil([&] { return !overlay->levelLabel()->isVisible(); }, kWaitMs));

    const QPointF before = zoom.pan();
    QTest::mousePress(m_surface, Qt::LeftButton, {}, QPoint(300, 200));
    // Built by hand so that it carries the left button as held, which makes the move a drag. It
    // goes 40 to the right and 20 up, so the pan grows in x and falls in y.
    QMouseEvent drag(QEvent::MouseMove, QPointF(340, 180), m_surface->mapToGlobal(QPointF(340, 180)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_surface, &drag);
    QTest::mouseRelease(m_surface, Qt::LeftButton, {}, QPoint(340, 180));
    EXPECT_GT(zoom.pan().x(), before.x());
    EXPECT_LT(zoom.pan().y(), before.y());

    QTest::mouseClick(overlay->resetButton(), Qt::LeftButton);
    EXPECT_EQ(zoom.factor(), 1.0);
    EXPECT_FALSE(overlay->isVisible());
    // Resetting clears the pan together with the factor, and the player is told both. Only the
    // last entry is compared, as the wheel and the drag come before it.
    EXPECT_EQ(m_player.calls()->zooms.last(), (std::pair<double, QPointF>(1.0, QPointF())));
}

} // namespace
} // namespace merova
