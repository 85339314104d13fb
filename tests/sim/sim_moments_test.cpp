// The right moment plays: with the real player (headless libmpv) against merova-sim, whose pictures
// carry the moment they stand for as a mark in their corner, read back from snapshots taken through
// the playback session. Live shows now; a tap at a recorded moment shows that second in its first
// frame and goes on second by second at 4x and 8x; a clip starts at its own start and ends at its
// end.

#include "sim_client_fixture.h"

#include "state/app_context.h"
#include "state/clips/watch_clip_screen_state.h"

#include "support/await_task.h"
#include "support/moment_mark.h"
#include "support/wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>

namespace merova {
namespace {

constexpr int kWaitMs = 30000;
const QString kCamera = QStringLiteral("cam-entrance");
// The frame rate of the service's default pictures: one frame is this much of a second.
constexpr double kFrame = 1.0 / 15;

// Whether the mark reads the second of `moment` (seconds since the epoch, with a fraction), give or
// take one frame.
::testing::AssertionResult showsMoment(std::optional<qint64> mark, double moment) {
    if (!mark)
        return ::testing::AssertionFailure() << "no mark read";
    for (const double shown : {moment - kFrame, moment, moment + kFrame})
        if (*mark == static_cast<qint64>(std::floor(shown)))
            return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the mark reads " << *mark << ", the moment is "
                                         << QString::number(moment, 'f', 3).toStdString();
}

class SimMomentsTest : public test::SimPlaybackTest {
protected:
    void SetUp() override {
        SimPlaybackTest::SetUp();
        ASSERT_TRUE(m_pictures.isValid());
        startSignedIn();
    }

    // The mark of the frame on display, from a snapshot the session reports taken.
    std::optional<qint64> markOnDisplay(PlaybackSession& playback) {
        const QString path = QDir(m_pictures.path()).filePath(QStringLiteral("frame-%1.png").arg(++m_shots));
        QSignalSpy finished(&playback, &PlaybackSession::snapshotFinished);
        playback.takeSnapshot(path);
        MEROVA_TRY_VERIFY(!finished.isEmpty(), kWaitMs);
        if (finished.isEmpty() || finished[0] != QVariantList{path, true}) {
            ADD_FAILURE() << "no snapshot";
            return std::nullopt;
        }
        return test::readMomentMark(path);
    }

    static void pauseAndWait(PlaybackSession& playback) {
        playback.pause();
        MEROVA_TRY_VERIFY(playback.isPaused() && !playback.isRunning(), kWaitMs);
    }

    // Paused at the start, then one frame on: the second frame is on display once the position
    // reports it (a paused seek may report its target before the picture follows; a step reports
    // where it stands after the frame was shown).
    // A step that reaches the player while the seek before it is still being carried out is lost in
    // it and leaves the picture running; then the whole is done again.
    static void showFirstFrames(PlaybackSession& playback) {
        MEROVA_TRY_VERIFY(playback.isPlaying() && playback.isSeekable(), kWaitMs);
        bool stepped = false;
        for (int attempt = 0; attempt < 3 && !stepped; ++attempt) {
            pauseAndWait(playback);
            if (playback.position() > 0.0) {
                playback.seekTo(0);
                MEROVA_TRY_VERIFY(playback.position() < kFrame / 2, kWaitMs);
            }
            playback.stepFrame(true);
            stepped = test::waitUntil([&] { return playback.position() > kFrame / 2; }, kWaitMs / 3) &&
                      test::waitUntil([&] { return playback.isPaused(); }, kWaitMs / 3) &&
                      playback.position() < 1.5 * kFrame;
        }
        ASSERT_TRUE(stepped) << "no step of one frame from the start, position " << playback.position();
        EXPECT_GT(playback.position(), kFrame / 2) << "one frame on";
    }

    // Plays at the rate from where it stands until the position has moved on by `seconds`, then
    // pauses; prints how long that took.
    static void playOnAt(PlaybackSession& playback, double rate, double seconds) {
        playback.setRate(rate);
        MEROVA_TRY_COMPARE(playback.rate(), rate, kWaitMs);
        const double target = playback.position() + seconds;
        QElapsedTimer clock;
        clock.start();
        playback.play();
        MEROVA_TRY_VERIFY(playback.position() >= target, 4 * kWaitMs);
        const double elapsed = clock.elapsed() / 1000.0;
        pauseAndWait(playback);
        std::cout << rate << "x: " << seconds << " s of recording in " << elapsed << " s, "
                  << seconds / elapsed << " s a second" << std::endl;
    }

    static const CameraViewSession& view() { return AppContext::instance().cameraView(); }

    QTemporaryDir m_pictures;
    int m_shots = 0;
};

TEST_F(SimMomentsTest, LiveShowsNowAndATapPlaysTheMomentAskedForAtEveryRate) {
    const auto owned = loadCameraView(kCamera, kWaitMs);
    ASSERT_FALSE(HasFailure());
    CameraDetailPageState& state = *owned;
    PlaybackSession& playback = state.playback();
    MEROVA_TRY_VERIFY(playback.isLive() && playback.isPlaying() && playback.position() > 0.5, kWaitMs);
    // Live is a few segments behind the wall clock, never ahead of it.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const auto live = markOnDisplay(playback);
    ASSERT_TRUE(live);
    EXPECT_LE(*live, now);
    EXPECT_GE(*live, now - 20);

    // An odd second, inside a segment of the service's: the recording starts exactly there.
    ASSERT_TRUE(view().dvrTotalRange && view().dvrTotalRange->model);
    const qint64 start = (view().dvrTotalRange->model->to.value_or(0) - 300) | 1;
    state.setSelectedDvrPoint(QDateTime::fromSecsSinceEpoch(start));
    MEROVA_TRY_VERIFY(playback.mode() == PlaybackMode::Recorded, kWaitMs);
    EXPECT_EQ(playback.start().toSecsSinceEpoch(), start);
    showFirstFrames(playback);
    EXPECT_EQ(markOnDisplay(playback), std::optional<qint64>(start)) << "within a frame of the first";

    // 10 s at 4x, then 10 s at 8x: the picture shows the start plus the position, 40 s and then
    // 80 s further on within a segment.
    playOnAt(playback, 4, 40);
    const double afterFour = playback.position();
    const auto four = markOnDisplay(playback);
    EXPECT_TRUE(showsMoment(four, start + afterFour)) << "4x, at " << afterFour;
    EXPECT_NEAR(static_cast<double>(four.value_or(0)), start + 40.0, 2.0);
    playOnAt(playback, 8, 80);
    const double afterEight = playback.position();
    const auto eight = markOnDisplay(playback);
    EXPECT_TRUE(showsMoment(eight, start + afterEight)) << "8x, at " << afterEight;
    EXPECT_NEAR(static_cast<double>(eight.value_or(0)), start + afterFour + 80.0, 2.0);
}

// The demo account's first ready clip of the camera: its file, its start and its end.
struct ReadyClip {
    QString fileUrl;
    qint64 from = 0;
    qint64 to = 0;
};

std::optional<ReadyClip> firstReadyClip(httplib::Client& client, const std::string& token) {
    const auto list =
        client.Get("/api/v1/Stream/DownloadRequest/cam-entrance?per_page=1000", test::bearer(token));
    if (!list || list->status != 200)
        return std::nullopt;
    const QString pattern = QStringLiteral("dd.MM.yyyy HH:mm");
    const auto answer = nlohmann::json::parse(list->body, nullptr, false);
    if (!answer.is_object() || !answer.contains("model"))
        return std::nullopt;
    for (const auto& clip : answer["model"]) {
        if (clip.value("status", 0) != 4)
            continue;
        const auto moment = [&](const char* key) {
            return QDateTime::fromString(QString::fromStdString(clip[key].get<std::string>()), pattern)
                .toSecsSinceEpoch();
        };
        return ReadyClip{QString::fromStdString(clip["fileUrl"].get<std::string>()), moment("clipStartTime"),
                         moment("clipEndTime")};
    }
    return std::nullopt;
}

TEST_F(SimMomentsTest, AClipShowsItsOwnTimesFromItsFirstFrameToItsLast) {
    const auto clip = firstReadyClip(*m_client, m_token);
    ASSERT_TRUE(clip) << "the demo account starts with a ready clip";
    WatchClipScreenState state(clip->fileUrl, test::headlessPlayer());
    state.start();
    PlaybackSession& playback = state.playback();
    showFirstFrames(playback);
    EXPECT_EQ(markOnDisplay(playback), std::optional<qint64>(clip->from)) << "within a frame of the first";
    EXPECT_NEAR(playback.duration(), static_cast<double>(clip->to - clip->from), 0.5);

    // Played on from just before its end: the last second of the clip.
    const double end = playback.duration();
    playback.seekTo(end - 0.9);
    playback.play();
    MEROVA_TRY_VERIFY(playback.position() >= end - 0.7, kWaitMs);
    pauseAndWait(playback);
    const double position = playback.position();
    const auto last = markOnDisplay(playback);
    EXPECT_TRUE(showsMoment(last, clip->from + position)) << "at " << position;
    EXPECT_EQ(last, std::optional<qint64>(clip->to - 1));
}

} // namespace
} // namespace merova
