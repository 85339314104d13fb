// The clip player: its own player on the clip's file, speed buttons that act only while the clip
// plays, and a close that releases its player and no other.

#include "screens/watch_clip_screen.h"

#include "camera_page_fixture.h"
#include "support/fake_video_player.h"
#include "support/wait.h"
#include "widgets/theme/theme.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace merova {
namespace {

using test::CameraPageFixture;
using test::FakeVideoPlayer;

// Compared with the list of files the fake player was told to open.
const QString kClipUrl = QStringLiteral("http://127.0.0.1:9/clips/clip-1.mp4");

// Pushes the screen through the real navigator but lets the library hand it a fake player, so a
// test can send player reports by hand and read what the screen asked for.
class WatchClipScreenTest : public CameraPageFixture {
protected:
    // The navigator takes ownership, so the returned pointer is valid only until the page is
    // closed. A second call points m_player and m_calls at the new player.
    WatchClipScreen* openClip() {
        auto screen = std::make_unique<WatchClipScreen>(kClipUrl);
        WatchClipScreen* raw = screen.get();
        m_navigator->pushDialogPage(std::move(screen));
        // Read after the push, when the library's last player is the one made for this screen.
        m_player = m_library->lastPlayer;
        m_calls = m_library->lastCalls;
        MEROVA_TRY_COMPARE(m_calls->opened, QStringList{kClipUrl}, 5000);
        return raw;
    }

    // Looks the button up by object name, such as "clipSpeed4" for rate 4; a rate without a button
    // gives null.
    QPushButton* speed(WatchClipScreen* screen, int rate) const {
        return screen->findChild<QPushButton*>(QStringLiteral("clipSpeed%1").arg(rate));
    }

    // The chosen speed shows only in the style sheet, so its colour is searched for there as text.
    static bool highlighted(QPushButton* button) { return button->styleSheet().contains("33, 150, 243"); }

    // Turns null when the player is destroyed, so a test can ask whether it still exists.
    QPointer<FakeVideoPlayer> m_player;
    // Shared with the player, so the record can still be read once the player is gone; the closing
    // tests rely on this.
    std::shared_ptr<FakeVideoPlayer::Calls> m_calls;
};

// The whole list is compared, so the volume must be set exactly once.
TEST_F(WatchClipScreenTest, OpensTheClipAtFullVolume) {
    WatchClipScreen* screen = openClip();
    EXPECT_EQ(m_calls->volumes, QList<double>{100});
    EXPECT_EQ(screen->speedButtons().size(), 5);
    EXPECT_TRUE(highlighted(speed(screen, 1)));
}

// Clicks are tried in each state in turn: before playing, playing without a picture size, playing
// with one, and after an error. The recorded rates show which clicks got through.
TEST_F(WatchClipScreenTest, SpeedActsOnlyOnceAPlayingReportHasItsVideoParameters) {
    WatchClipScreen* screen = openClip();
    speed(screen, 4)->click();
    EXPECT_TRUE(m_calls->rates.isEmpty());
    // The refused click must not move the highlight either, or the buttons would show a speed the
    // player does not have.
    EXPECT_TRUE(highlighted(speed(screen, 1)));

    emit m_player->playingChanged(true);
    speed(screen, 4)->click();
    EXPECT_TRUE(m_calls->rates.isEmpty()) << "the playing report waits for the video parameters";

    emit m_player->videoParamsChanged(1280, 720);
    speed(screen, 8)->click();
    EXPECT_EQ(m_calls->rates, QList<double>{8});
    EXPECT_TRUE(highlighted(speed(screen, 8)));
    EXPECT_FALSE(highlighted(speed(screen, 1)));

    // An error ends the playing state, so the click on 2 adds nothing and the list stays at 8.
    emit m_player->errorOccurred(QStringLiteral("loading failed"));
    speed(screen, 2)->click();
    EXPECT_EQ(m_calls->rates, QList<double>{8});
}

// The speed belongs to the screen and its player, so the 8 chosen here must not carry over to the
// next opening.
TEST_F(WatchClipScreenTest, ReopeningStartsAgainAtNormalSpeed) {
    WatchClipScreen* screen = openClip();
    emit m_player->playingChanged(true);
    emit m_player->videoParamsChanged(1280, 720);
    speed(screen, 8)->click();
    QTest::mouseClick(screen->backButton(), Qt::LeftButton);
    EXPECT_EQ(m_navigator->depth(), 1);

    // m_calls now belongs to the second player, so the empty list means that no rate was sent to
    // it.
    WatchClipScreen* again = openClip();
    EXPECT_TRUE(highlighted(speed(again, 1)));
    EXPECT_TRUE(m_calls->rates.isEmpty());
    EXPECT_EQ(again->state().clipPlaybackSpeed(), 1.0);
}

// The other player stays alive through the test, so its record would show a disposal or an opening
// meant for the clip's own player.
TEST_F(WatchClipScreenTest, ClosingReleasesItsOwnPlayerOnly) {
    auto other = std::make_unique<FakeVideoPlayer>();
    const auto otherCalls = other->calls();
    WatchClipScreen* screen = openClip();
    emit m_player->playingChanged(true);
    emit m_player->videoParamsChanged(1280, 720);
    const auto calls = m_calls;
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_EQ(m_navigator->depth(), 1);
    // Disposal may finish after the page has left the stack, so it is waited for.
    MEROVA_TRY_VERIFY(calls->disposed && calls->destroyed, 5000);
    EXPECT_FALSE(otherCalls->disposed);
    EXPECT_TRUE(otherCalls->opened.isEmpty());
}

TEST_F(WatchClipScreenTest, ReportAfterCloseChangesNothing) {
    WatchClipScreen* screen = openClip();
    // The raw pointer would dangle after the close; this one turns null and tells when the screen
    // has been deleted.
    QPointer<WatchClipScreen> watched(screen);
    QTest::mouseClick(screen->backButton(), Qt::LeftButton);
    // The reports below must come after the screen's deletion, since that is the case being
    // tested.
    MEROVA_TRY_VERIFY(!watched, 5000);
    // The player lives on until its disposal runs; its reports reach nobody.
    if (m_player) {
        emit m_player->playingChanged(true);
        emit m_player->videoParamsChanged(1280, 720);
    }
    MEROVA_TRY_VERIFY(m_calls->destroyed, 5000);
}

// Escape undoes one level at a time: first full screen, with the page still on the stack, then the
// page itself.
TEST_F(WatchClipScreenTest, FullScreenByDoubleClickAndBackByEscape) {
    WatchClipScreen* screen = openClip();
    QTest::mouseDClick(screen->surface(), Qt::LeftButton, {}, screen->surface()->rect().center());
    EXPECT_TRUE(screen->isFullScreen());
    // Asked relative to the screen, so the answer does not depend on whether the window itself is
    // shown.
    EXPECT_FALSE(screen->titleBar()->isVisibleTo(screen));
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_FALSE(screen->isFullScreen());
    EXPECT_EQ(m_navigator->depth(), 2);
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_EQ(m_navigator->depth(), 1);
}

// Over the video the focused speed button stands out: a solid ground inside a frame of the focus
// colour, where the others let the picture through.
TEST_F(WatchClipScreenTest, TheFocusedSpeedButtonStandsOutOverTheVideo) {
    // A widget has keyboard focus only in the active window, so without this hasFocus() below
    // would fail.
    ASSERT_TRUE(activateWindow());
    WatchClipScreen* screen = openClip();
    // Speed 1 is highlighted on opening, so 2 and 4 differ only in focus.
    QPushButton* two = speed(screen, 2);
    QPushButton* four = speed(screen, 4);
    ASSERT_TRUE(two && four);
    MEROVA_TRY_VERIFY(two->isVisible(), 5000);
    two->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(two->hasFocus());
    const QImage focused = two->grab().toImage();
    const QImage plain = four->grab().toImage();
    // The left edge at half height lies on the frame and away from its corners; the point at 3, 3
    // lies just inside it, on the ground.
    EXPECT_EQ(focused.pixelColor(0, focused.height() / 2), QColor(theme::colour::blue));
    EXPECT_EQ(focused.pixelColor(3, 3), QColor(Qt::white));
    EXPECT_NE(plain.pixelColor(0, plain.height() / 2), QColor(theme::colour::blue));
    EXPECT_NE(plain.pixelColor(3, 3), QColor(Qt::white));
}

} // namespace
} // namespace merova
