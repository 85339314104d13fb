// The live wall's state with real players (headless libmpv) against merova-sim: a 2x2 wall plays
// four cameras at once, stops decoding off screen and is live again on screen; a camera that does
// not broadcast fails on its own tile while the others play.

#include "sim_client_fixture.h"

#include "plugins/video_player/mpv_player.h"
#include "state/app_context.h"
#include "state/home/home_page_state.h"
#include "state/wall/wall_page_state.h"

#include "support/await_task.h"
#include "support/wait.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace merova {
namespace {

constexpr int kWaitMs = 30000;
using Picture = WallTileView::Picture;

class SimWallTest : public test::SimPlaybackTest {
protected:
    void SetUp() override {
        SimPlaybackTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startSignedIn());
        // The home screen's load fills the catalog the wall takes its cameras from.
        HomePageState home{Connectivity()};
        ASSERT_TRUE(test::awaitTask(home.openingLoad(), kWaitMs));
        ASSERT_GE(AppContext::instance().catalog().cameras().size(), 8);
    }

    std::unique_ptr<WallPageState> openWall(const QStringList& cameras) {
        WallSelection& selection = AppContext::instance().wall();
        for (const QString& id : cameras)
            selection.add(id);
        auto state = std::make_unique<WallPageState>(selection, AppContext::instance().catalog(), [this] {
            auto player = test::headlessPlayer();
            m_players.push_back(player.get());
            return player;
        });
        state->setShown(true);
        return state;
    }

    // Every player of the listed tiles shows its picture and plays on for a second. A reopened live
    // stream counts its positions anew, from below or above the old ones: a jump starts the count over.
    void expectAdvancing(const WallPageState& state, const std::vector<int>& tiles) {
        for (const int tile : tiles) {
            SCOPED_TRACE(tile);
            MEROVA_TRY_VERIFY(state.tile(tile).picture == Picture::Playing, kWaitMs);
            MpvPlayer& player = *m_players[tile];
            double start = player.position();
            double last = start;
            MEROVA_TRY_VERIFY(
                [&] {
                    const double now = player.position();
                    if (now < last || now > last + 2.0)
                        start = now;
                    last = now;
                    return player.isPlaying() && now > start + 1.0;
                }(),
                kWaitMs);
        }
    }

    std::vector<QPointer<MpvPlayer>> m_players;
};

TEST_F(SimWallTest, FourUpWallPlaysFourCamerasPausesOffScreenAndIsLiveAgainOnScreen) {
    auto state = openWall({"cam-entrance", "cam-garden", "cam-office-desk", "cam-office-door"});
    ASSERT_EQ(state->layout(), WallLayout::fourUp());
    ASSERT_EQ(state->tileCount(), 4);
    std::vector<std::unique_ptr<QSignalSpy>> params;
    for (const auto& player : m_players)
        params.push_back(std::make_unique<QSignalSpy>(player.data(), &VideoPlayer::videoParamsChanged));
    expectAdvancing(*state, {0, 1, 2, 3});
    for (const auto& spy : params) {
        ASSERT_FALSE(spy->isEmpty());
        EXPECT_GT(spy->back().at(0).toInt(), 0);
    }

    state->setShown(false);
    for (const auto& player : m_players)
        MEROVA_TRY_VERIFY(!player->isPlaying(), kWaitMs);
    state->setShown(true);
    expectAdvancing(*state, {0, 1, 2, 3});

    state.reset();
    MEROVA_TRY_VERIFY(
        std::all_of(m_players.begin(), m_players.end(), [](const auto& player) { return !player; }), kWaitMs);
}

TEST_F(SimWallTest, CameraThatDoesNotBroadcastFailsOnItsTileWhileTheOtherPlays) {
    // The garage's broadcast is stopped: the service serves no playlist for it.
    auto state = openWall({"cam-garage", "cam-entrance"});
    ASSERT_EQ(state->tileCount(), 2);
    MEROVA_TRY_VERIFY(state->tile(0).picture == Picture::Failed, kWaitMs);
    expectAdvancing(*state, {1});
    // It keeps trying, and never shows a picture.
    EXPECT_NE(state->tile(0).picture, Picture::Playing);
}

} // namespace
} // namespace merova
