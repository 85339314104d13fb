// The camera view's state with the real player (headless libmpv) against merova-sim: the live stream
// starts, a recorded moment plays, an unrecorded one goes back to live, and a recording the service
// still prepares plays after the retries, and a live stream whose playlists stop coming is opened
// again until it plays.

#include "sim_process.h"

#include "helpers/secure_storage_helper.h"
#include "helpers/stream_helper.h"
#include "plugins/video_player/mpv_player.h"
#include "plugins/video_player/mpv_video_player_library.h"
#include "state/app_context.h"
#include "state/camera_view/camera_detail_page_state.h"
#include "state/command_dialogs.h"
#include "utilities/app_constants.h"

#include "support/await_task.h"
#include "support/wait.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace merova {
namespace {

using namespace std::chrono_literals;

constexpr int kWaitMs = 20000;
const QString kCamera = QStringLiteral("cam-entrance");

class NoDialogs final : public CommandDialogs {
public:
    QCoro::Task<bool> confirm(QString, QString, QString, QString) override { co_return false; }
    void inform(QString, QString, QString) override {}
};

class SimCameraViewTest : public ::testing::Test {
protected:
    void startSim(const QStringList& arguments = {}) {
        ASSERT_TRUE(m_sim.start(arguments)) << m_sim.stderrText().toStdString();
        const auto client = m_sim.client();
        const auto token = test::loginDemo(*client);
        ASSERT_TRUE(token);
        AppConstants::resetForTests();
        AppConstants::baseUrl = m_sim.apiBase();
        ASSERT_TRUE(m_store.isValid());
        ASSERT_TRUE(SecureStorageHelper::initialize(m_store.path()));
        SecureStorageHelper::saveValue(StoreKeys::userToken, QString::fromStdString(*token));
        m_library.ensureInitialized();
    }
    void TearDown() override { AppConstants::resetForTests(); }

    // A view that has loaded the camera and shows its first live picture.
    std::unique_ptr<CameraDetailPageState> openView(CameraViewTimings timings = CameraViewTimings{
                                                        15000ms, 10000ms, 300ms}) {
        auto player =
            std::make_unique<MpvPlayer>(MpvPlayer::Outputs{QStringLiteral("null"), QStringLiteral("null")});
        m_player = player.get();
        auto state = std::make_unique<CameraDetailPageState>(kCamera, std::move(player), m_dialogs,
                                                             Connectivity(), std::move(timings));
        state->start();
        EXPECT_TRUE(test::awaitTask(state->runLoadingSequence(), kWaitMs));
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

    test::SimProcess m_sim;
    QTemporaryDir m_store;
    MpvVideoPlayerLibrary m_library;
    NoDialogs m_dialogs;
    MpvPlayer* m_player = nullptr;
};

TEST_F(SimCameraViewTest, LiveThenARecordedMomentThenAnUnrecordedOne) {
    startSim();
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
    startSim({QStringLiteral("--dvr-not-ready"), QStringLiteral("2")});
    auto state = openView();
    ASSERT_TRUE(view().dvrTotalRange);
    state->setSelectedDvrPoint(recordedMoment());
    MEROVA_TRY_VERIFY(!state->isLiveMode(), kWaitMs);
    expectAdvancingPlayback();
}

TEST_F(SimCameraViewTest, LiveStreamLostToDroppedPlaylistsPlaysAgainByItselfOnceTheyAreServed) {
    startSim();
    CameraViewTimings timings{15000ms, 10000ms, 300ms};
    timings.stallLimit = 2s;
    auto state = openView(timings);
    ASSERT_FALSE(state->reconnecting());
    const auto client = m_sim.client();

    const auto dropped =
        client->Post("/admin/faults", R"({"route":"hls","fault":"drop"})", "application/json");
    ASSERT_TRUE(dropped && dropped->status == 200);
    MEROVA_TRY_VERIFY(state->reconnecting(), kWaitMs);

    const auto cleared = client->Delete("/admin/faults/hls");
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
