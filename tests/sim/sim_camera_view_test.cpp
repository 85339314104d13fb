// The camera view's state with the real player (headless libmpv) against merova-sim: the live stream
// starts, a recorded moment plays, an unrecorded one goes back to live, and a recording the service
// still prepares plays after the retries, and a live stream whose playlists stop coming is opened
// again until it plays.

#include "sim_client_fixture.h"

#include "helpers/stream_helper.h"
#include "state/app_context.h"

#include "support/wait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace merova {
namespace {

using namespace std::chrono_literals;

constexpr int kWaitMs = 20000;
const QString kCamera = QStringLiteral("cam-entrance");

class SimCameraViewTest : public test::SimPlaybackTest {
protected:
    // A view that has loaded the camera and shows its first live picture.
    std::unique_ptr<CameraDetailPageState> openView(CameraViewTimings timings = CameraViewTimings{
                                                        15000ms, 10000ms, 300ms}) {
        auto state = loadCameraView(kCamera, kWaitMs, std::move(timings));
        MEROVA_TRY_VERIFY(state->isPlaying() && view().videoResolution != "-", kWaitMs);
        return state;
    }

    // The media just opened shows its picture and its position moves on.
    void expectAdvancingPlayback() {
        QSignalSpy params(m_player, &VideoPlayer::videoParamsChanged);
        MEROVA_TRY_VERIFY(!params.isEmpty(), kWaitMs);
        const double start = m_player->position();
        MEROVA_TRY_VERIFY(m_player->isPlaying() && m_player->position() > start + 1.0, kWaitMs);
    }

    // A moment five minutes before the end of the recording.
    QDateTime recordedMoment() const {
        const auto& total = view().dvrTotalRange;
        return QDateTime::fromSecsSinceEpoch(total->model->to.value_or(0) - 300);
    }

    static const CameraViewSession& view() { return AppContext::instance().cameraView(); }
};

TEST_F(SimCameraViewTest, LiveThenARecordedMomentThenAnUnrecordedOne) {
    ASSERT_NO_FATAL_FAILURE(startSignedIn());
    auto state = openView();
    ASSERT_TRUE(view().dvrTotalRange);
    EXPECT_TRUE(state->isLiveMode());
    EXPECT_EQ(view().videoResolution, "640x360");

    state->setSelectedDvrPoint(recordedMoment());
    MEROVA_TRY_VERIFY(!state->isLiveMode(), kWaitMs);
    expectAdvancingPlayback();

    // Long before the first recorded moment: the service has nothing, the view goes back to live.
    state->setSelectedDvrPoint(
        QDateTime::fromSecsSinceEpoch(view().dvrTotalRange->model->from.value_or(0) - 86400));
    MEROVA_TRY_VERIFY(state->isLiveMode(), kWaitMs);
    MEROVA_TRY_VERIFY(m_player->isPlaying(), kWaitMs);
}

TEST_F(SimCameraViewTest, RecordingStillBeingPreparedPlaysAfterTheRetries) {
    ASSERT_NO_FATAL_FAILURE(startSignedIn({QStringLiteral("--dvr-not-ready"), QStringLiteral("2")}));
    auto state = openView();
    ASSERT_TRUE(view().dvrTotalRange);
    state->setSelectedDvrPoint(recordedMoment());
    MEROVA_TRY_VERIFY(!state->isLiveMode(), kWaitMs);
    expectAdvancingPlayback();
}

TEST_F(SimCameraViewTest, LiveStreamLostToDroppedPlaylistsPlaysAgainByItselfOnceTheyAreServed) {
    ASSERT_NO_FATAL_FAILURE(startSignedIn());
    CameraViewTimings timings{15000ms, 10000ms, 300ms};
    timings.stallLimit = 2s;
    auto state = openView(timings);
    ASSERT_FALSE(state->reconnecting());

    const auto dropped =
        m_client->Post("/admin/faults", R"({"route":"hls","fault":"drop"})", "application/json");
    ASSERT_TRUE(dropped && dropped->status == 200);
    MEROVA_TRY_VERIFY(state->reconnecting(), kWaitMs);

    const auto cleared = m_client->Delete("/admin/faults/hls");
    ASSERT_TRUE(cleared && cleared->status == 200);
    MEROVA_TRY_VERIFY(!state->reconnecting(), kWaitMs);
    EXPECT_TRUE(state->isPlaying());
    EXPECT_TRUE(state->isLiveMode());
    const double resumedAt = m_player->position();
    MEROVA_TRY_VERIFY(m_player->position() > resumedAt + 1.0, kWaitMs);
    EXPECT_FALSE(state->reconnecting());
}

} // namespace
} // namespace merova
