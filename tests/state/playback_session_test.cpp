// The playback session against a player that answers as a real one does: the session's state is what
// the player reports, never what was asked.

#include "state/playback_session.h"

#include "support/fake_video_player.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace merova {
namespace {

const QString kLive = QStringLiteral("http://127.0.0.1:9/cam/live.m3u8");
const QString kHour = QStringLiteral("http://127.0.0.1:9/cam/live-1765792215-3600.m3u8");
const QDateTime kStart(QDate(2026, 12, 15), QTime(10, 30, 15));

// Gives the session a fake player but keeps two ways to it: a reference for sending reports and
// the shared record of the calls it received.
class PlaybackSessionTest : public ::testing::Test {
protected:
    // These four members depend on their order. They are initialised as declared, so the reference
    // and the call record are taken while m_owned still holds the player; the session then moves
    // it out and leaves m_owned null.
    std::unique_ptr<test::FakeVideoPlayer> m_owned = std::make_unique<test::FakeVideoPlayer>();
    test::FakeVideoPlayer& m_player = *m_owned;
    std::shared_ptr<test::FakeVideoPlayer::Calls> m_calls = m_player.calls();
    PlaybackSession m_playback{std::move(m_owned)};

    // Playing first, then the size: a size that comes before the playing report does not make the
    // session play.
    void reportPicture(bool playing, int width = 640, int height = 360) {
        emit m_player.playingChanged(playing);
        emit m_player.videoParamsChanged(width, height);
    }
};

// Requests and state are checked apart: the calls show up in the player's record at once, the
// session's rate and pause change with the reports.
TEST_F(PlaybackSessionTest, SettersOnlyAskAndTheStateFollowsTheReports) {
    m_playback.openRecorded(kHour, kStart);
    // From here the fake records calls without answering them, which opens the gap between asking
    // and reporting that this test looks at.
    m_player.holdReports();
    QSignalSpy rates(&m_playback, &PlaybackSession::rateChanged);
    QSignalSpy pauses(&m_playback, &PlaybackSession::pausedChanged);

    m_playback.setRate(4);
    m_playback.pause();
    EXPECT_EQ(m_calls->rates, QList<double>{4});
    EXPECT_EQ(m_calls->pauses, 1);
    EXPECT_EQ(m_playback.rate(), 1.0);
    EXPECT_FALSE(m_playback.isPaused());
    EXPECT_TRUE(rates.isEmpty());

    // The player may take another value than the one asked.
    m_player.reportRate(2);
    m_player.reportPaused(true);
    EXPECT_EQ(m_playback.rate(), 2.0);
    EXPECT_TRUE(m_playback.isPaused());
    EXPECT_EQ(rates.takeFirst(), QVariantList{2.0});
    EXPECT_EQ(pauses.takeFirst(), QVariantList{true});
}

// Walks one session through start, pause, resume and error. isRunning follows the playing report
// itself, while isPlaying also needs the picture.
TEST_F(PlaybackSessionTest, APlayingReportCountsWithTheVideoParametersAfterIt) {
    QSignalSpy reported(&m_playback, &PlaybackSession::playbackReported);
    m_playback.openLive(kLive);
    // A size without a playing report is kept as the picture size but starts nothing.
    emit m_player.videoParamsChanged(640, 360);
    EXPECT_FALSE(m_playback.isPlaying());
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(m_playback.pictureSize(), QSize(640, 360));

    emit m_player.playingChanged(true);
    EXPECT_FALSE(m_playback.isPlaying());
    // The size that completes the start is the one passed on with the report, not the earlier 640
    // by 360.
    emit m_player.videoParamsChanged(1920, 1080);
    EXPECT_TRUE(m_playback.isPlaying());
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first(), (QVariantList{true, QSize(1920, 1080)}));

    // Once the picture is known a pause and a resume count at once: the player sends no video
    // parameters for them (or sends some while paused, which must not hold the resume back).
    m_playback.pause();
    EXPECT_TRUE(m_playback.isPaused());
    EXPECT_FALSE(m_playback.isPlaying());
    EXPECT_FALSE(m_playback.isRunning());
    emit m_player.videoParamsChanged(1920, 1080);
    m_playback.play();
    EXPECT_TRUE(m_playback.isPlaying());
    EXPECT_TRUE(m_playback.isRunning());
    // Start, pause and resume make three reports. The video parameters sent during the pause add
    // none.
    EXPECT_EQ(reported.size(), 3);

    // After an error the next playing report waits for the picture again.
    emit m_player.errorOccurred(QStringLiteral("loading failed"));
    EXPECT_FALSE(m_playback.isPlaying());
    EXPECT_FALSE(m_playback.isRunning());
    // The two states part here: the player runs again, but the picture from before the error no
    // longer counts, so isPlaying waits for new video parameters.
    emit m_player.playingChanged(true);
    EXPECT_FALSE(m_playback.isPlaying());
    EXPECT_TRUE(m_playback.isRunning());
    emit m_player.videoParamsChanged(1920, 1080);
    EXPECT_TRUE(m_playback.isPlaying());

    // And so after a new open.
    m_playback.openLive(kLive);
    emit m_player.playingChanged(false);
    EXPECT_TRUE(m_playback.isPlaying());
}

// Opens a recording straight over a live stream, without closing it in between. The size must be
// forgotten, or the recording would be shown with the live picture's size until its own arrives.
TEST_F(PlaybackSessionTest, EachOpenSaysWhatIsOpenAndForgetsThePictureSize) {
    m_playback.openLive(kLive);
    reportPicture(true);
    m_playback.openRecorded(kHour, kStart);
    EXPECT_EQ(m_playback.mode(), PlaybackMode::Recorded);
    EXPECT_EQ(m_playback.start(), kStart);
    // A default QSize is -1 by -1 and so not valid, which marks a size that is not known yet.
    EXPECT_FALSE(m_playback.pictureSize().isValid());
    EXPECT_EQ(m_calls->opened, (QStringList{kLive, kHour}));
}

// Recorded playback keeps its rate from one hour to the next; live always plays at 1x.
TEST_F(PlaybackSessionTest, LiveOpensAtNormalSpeedAndRecordingsKeepTheirs) {
    m_playback.openRecorded(kHour, kStart);
    m_playback.setRate(8);
    m_playback.openRecorded(kHour, kStart.addSecs(3600));
    EXPECT_EQ(m_playback.rate(), 8.0);
    m_playback.openLive(kLive);
    // The 8 comes from setRate and the 1 from opening live. Opening the second recording asked for
    // no rate, as the 8 was still in force.
    EXPECT_EQ(m_calls->rates, (QList<double>{8, 1}));
    EXPECT_EQ(m_playback.rate(), 1.0);
    m_playback.openLive(kLive);
    EXPECT_EQ(m_calls->rates.size(), 2) << "a rate of 1 is not asked again";
}

// Uses the toggle throughout: it asks for a pause or a play depending on the paused state, and for
// nothing while no media is open.
TEST_F(PlaybackSessionTest, APauseEndsWithTheNextOpenAndNothingOpenCannotPause) {
    m_playback.togglePause();
    EXPECT_EQ(m_calls->pauses, 0);
    m_playback.openRecorded(kHour, kStart);
    m_playback.togglePause();
    EXPECT_TRUE(m_playback.isPaused());
    m_playback.togglePause();
    EXPECT_EQ(m_calls->plays, 1);
    // Pauses once more, so the live open below has a pause to end.
    m_playback.togglePause();
    m_playback.openLive(kLive);
    EXPECT_FALSE(m_playback.isPaused());
}

// Position and target are in seconds from the start of the media. An empty asked list means that
// no seek may reach the player, and moved is then not looked at.
struct SeekCase {
    const char* name;
    bool seekable;
    double position;
    double target;
    QList<double> asked;
    // The signed distance from the position to the target after it was limited to the media, not
    // to the target as given.
    double moved;
};

class SeekTest : public PlaybackSessionTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(SeekTest, SeeksStayWithinTheMediaAndSayHowFarTheyGo) {
    const SeekCase& c = GetParam();
    m_playback.openRecorded(kHour, kStart);
    // Reported before the seek, since the session limits targets to this length and refuses to
    // seek in media that is not seekable.
    m_player.reportMedia(3600, c.seekable);
    m_player.reportPosition(c.position);
    QSignalSpy requested(&m_playback, &PlaybackSession::seekRequested);
    m_playback.seekTo(c.target);
    EXPECT_EQ(m_calls->seeks, c.asked);
    // One signal for each seek sent, and none for a seek that was dropped.
    EXPECT_EQ(requested.size(), c.asked.size());
    if (!requested.isEmpty()) {
        EXPECT_EQ(requested.first().first().toDouble(), c.moved);
    }
}

// From 3595 a target of 3700 is cut to 3600, a move of 5; from 5 a target of -20 becomes 0, a move
// of -5. A target equal to the position and one that is not a number are dropped.
INSTANTIATE_TEST_SUITE_P(Targets, SeekTest,
                         ::testing::Values(SeekCase{"inside", true, 100, 250, {250}, 150},
                                           SeekCase{"back", true, 100, 40, {40}, -60},
                                           SeekCase{"past_the_end", true, 3595, 3700, {3600}, 5},
                                           SeekCase{"before_the_start", true, 5, -20, {0}, -5},
                                           SeekCase{"where_it_is", true, 100, 100, {}, 0},
                                           SeekCase{"not_seekable", false, 100, 250, {}, 0},
                                           SeekCase{"not_a_number", true, 100, std::nan(""), {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaybackSessionTest, TheMomentShownIsTheStartPlusThePositionOrNowLive) {
    m_playback.openClip(QStringLiteral("http://127.0.0.1:9/clip.mp4"), kStart);
    // 75.6 seconds are 75600 milliseconds after the start, so the fraction of a second must
    // survive the conversion.
    m_player.reportPosition(75.6);
    EXPECT_EQ(m_playback.shownMoment(), kStart.addMSecs(75600));
    m_playback.openLive(kLive);
    const QDateTime now = QDateTime::currentDateTime();
    // The clock moves on between the two readings, so the moments are compared with a second of
    // tolerance.
    EXPECT_LE(std::abs(m_playback.shownMoment().msecsTo(now)), 1000);
}

TEST_F(PlaybackSessionTest, FrameStepsNeedRecordedMediaOrAClip) {
    m_playback.stepFrame(true);
    m_playback.openLive(kLive);
    EXPECT_FALSE(m_playback.canStepFrames());
    m_playback.stepFrame(true);
    EXPECT_TRUE(m_calls->frameSteps.isEmpty()) << "nothing open, or live: no step";
    m_playback.openClip(QStringLiteral("http://127.0.0.1:9/clip.mp4"), kStart);
    EXPECT_TRUE(m_playback.canStepFrames());
    m_playback.stepFrame(true);
    m_playback.stepFrame(false);
    m_playback.openRecorded(kHour, kStart);
    m_playback.stepFrame(true);
    // The steps asked for before any open and during live left no trace; the clip gives one
    // forward and one back, the recording one forward.
    EXPECT_EQ(m_calls->frameSteps, (QList<bool>{true, false, true}));
}

// A position report tells nothing about its cause, so the session takes it as a step only after
// stepFrame, and measures it from the position before.
TEST_F(PlaybackSessionTest, ThePositionsAfterAFrameStepSayHowFarItMovedUntilAPlay) {
    m_playback.openRecorded(kHour, kStart);
    m_player.reportMedia(3600, true);
    m_player.reportPosition(100.0);
    QSignalSpy stepped(&m_playback, &PlaybackSession::frameStepped);
    m_player.reportPosition(100.04);
    EXPECT_TRUE(stepped.isEmpty()) << "a running picture's positions are no steps";

    m_playback.pause();
    m_playback.stepFrame(true);
    // Forward from 100.04 to 100.08 gives 0.04, and the way back gives -0.04. The results are
    // compared with a tolerance, as these decimals have no exact binary form.
    m_player.reportPosition(100.08);
    m_playback.stepFrame(false);
    m_player.reportPosition(100.04);
    ASSERT_EQ(stepped.size(), 2);
    EXPECT_NEAR(stepped[0][0].toDouble(), 0.04, 1e-9);
    EXPECT_NEAR(stepped[1][0].toDouble(), -0.04, 1e-9);

    // A seek says how far by itself; a play ends the steps.
    m_playback.stepFrame(true);
    // The seek cancels the step just asked for; otherwise the jump to 50 would be reported as a
    // frame step of about -50 seconds.
    m_playback.seekTo(50);
    m_player.reportPosition(50);
    m_playback.stepFrame(true);
    // A play asked for before the step's position arrives cancels it too, so the count stays at 2.
    m_playback.play();
    m_player.reportPosition(50.04);
    EXPECT_EQ(stepped.size(), 2);
}

TEST_F(PlaybackSessionTest, TheZoomGoesToThePlayerAndStaysAcrossOpens) {
    m_playback.openLive(kLive);
    reportPicture(true, 1920, 1080);
    m_playback.zoom().setViewSize({1280, 720});
    EXPECT_EQ(m_playback.zoom().pictureSize(), QSizeF(1920, 1080));

    // One zoom step multiplies by 1.25, so log(4) / log(1.25), about 6.21 steps, gives a factor of
    // 4.
    m_playback.zoom().zoomAt(std::log(4) / std::log(1.25), {0, 0});
    ASSERT_FALSE(m_calls->zooms.isEmpty());
    EXPECT_NEAR(m_calls->zooms.last().first, 4, 1e-9);
    // At factor 4 a quarter of the picture is visible. With the top left corner held in place, the
    // centre of that part lies at 0.125 of the width, 0.375 away from the middle at 0.5. View and
    // picture are both 16 to 9, so the height gives the same.
    EXPECT_NEAR(m_calls->zooms.last().second.x(), 0.375, 1e-9);
    EXPECT_NEAR(m_calls->zooms.last().second.y(), 0.375, 1e-9);

    // Live to recorded and back: the same zoom, nothing asked of the player again.
    const qsizetype asked = m_calls->zooms.size();
    m_playback.openRecorded(kHour, kStart);
    reportPicture(true, 1920, 1080);
    m_playback.openLive(kLive);
    reportPicture(true, 1920, 1080);
    EXPECT_NEAR(m_playback.zoom().factor(), 4, 1e-9);
    EXPECT_EQ(m_calls->zooms.size(), asked);

    m_playback.zoom().reset();
    EXPECT_EQ(m_calls->zooms.last(), (std::pair<double, QPointF>(1.0, QPointF())));
}

// The session hands its player over to the event loop when it goes, so the player outlives it for
// a moment.
TEST(PlaybackSessionLifetimeTest, ThePlayerIsDisposedAfterTheSession) {
    auto player = std::make_unique<test::FakeVideoPlayer>();
    // A QPointer becomes null when its object is destroyed, so it can tell whether the player is
    // still there without owning it.
    QPointer<test::FakeVideoPlayer> left = player.get();
    // Shared with the player, so the flags can still be read after the player itself is gone.
    const auto calls = player->calls();
    auto playback = std::make_unique<PlaybackSession>(std::move(player));
    playback.reset();
    ASSERT_TRUE(left);
    EXPECT_FALSE(calls->disposed) << "the disposal waits for the next step";
    QCoreApplication::processEvents();
    EXPECT_TRUE(calls->disposed);
    EXPECT_TRUE(calls->destroyed);
}

} // namespace
} // namespace merova
