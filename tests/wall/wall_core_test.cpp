// The live wall's core: the layout's tile geometry, the choice of cameras kept in a real store
// file, and the page state's players (fakes) following the page on and off screen.
#include "helpers/key_value_store.h"
#include "state/home/camera_catalog.h"
#include "state/shortcut_catalog.h"
#include "state/shortcut_registry.h"
#include "state/wall/wall_layout.h"
#include "state/wall/wall_page_state.h"
#include "state/wall/wall_selection.h"

#include "support/fake_video_player.h"
#include "support/manual_timers.h"
#include "support/wait.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace merova {
namespace {

using Model = StreamListResponseModel::Model;
using Picture = WallTileView::Picture;

// --- Layout ---------------------------------------------------------------------------------

struct LayoutCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the list and made
    // of letters, digits and underscores only.
    const char* name;
    WallLayout layout;
    QRect area;
    int spacing;
    // The exact size expected of every tile. It is worked out by hand from area and spacing, so a
    // change in rounding shows up as a failure.
    QSize tile;
};

class WallLayoutRects : public ::testing::TestWithParam<LayoutCase> {};

// Takes the rectangles as row by row from the top left and compares a tile with its left and upper
// neighbours for the gaps, then with the earlier tiles for overlap. The margins are checked last,
// on the union of the tiles.
TEST_P(WallLayoutRects, SixteenByNineTilesInsideTheAreaSpacedApartAndCentred) {
    const LayoutCase& c = GetParam();
    const QVector<QRect> rects = c.layout.tileRects(c.area, c.spacing);
    ASSERT_EQ(rects.size(), c.layout.tileCount());
    for (int i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rects[i].size(), c.tile);
        EXPECT_TRUE(c.area.contains(rects[i])) << "outside the area";
        // With the two columns of the four-tile layout, index 3 gives row 1 and column 1, so its
        // left neighbour is tile 2 and its upper one tile 1.
        const int row = i / c.layout.columns();
        const int column = i % c.layout.columns();
        if (column > 0) {
            // QRect::right() is the last pixel inside the rectangle, not the first one after it,
            // hence the extra 1. A tile from 0 to 99 and a next one starting at 108 are 108 - 99 -
            // 1 = 8 apart.
            EXPECT_EQ(rects[i].left() - rects[i - 1].right() - 1, c.spacing);
        }
        if (row > 0) {
            EXPECT_EQ(rects[i].top() - rects[i - c.layout.columns()].bottom() - 1, c.spacing);
        }
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(rects[i].intersects(rects[j])) << "meets tile " << j;
    }
    // The same margin (to a pixel) on opposite sides.
    const QRect all = std::accumulate(rects.begin(), rects.end(), QRect(), std::bit_or<QRect>());
    // An odd leftover cannot be split evenly. In fourTall the two tiles and their gap take 2 * 145
    // + 10 = 300 of 301 pixels, so one side gets a pixel more than the other.
    EXPECT_LE(std::abs((all.left() - c.area.left()) - (c.area.right() - all.right())), 1);
    EXPECT_LE(std::abs((all.top() - c.area.top()) - (c.area.bottom() - all.bottom())), 1);
}

// The sizes follow from the cell left after the gaps, rounded down. For fourWide the cell is (1280
// - 4) / 2 = 638 by (720 - 4) / 2 = 358. A width of 638 would need a height of 358.9, so the
// height decides: 358 * 16 / 9 gives 636, and 636 * 9 / 16 gives 357. For nineOdd the cell is 329
// by 188 and the width decides, giving 185 as the height.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WallLayoutRects,
    ::testing::Values(
        // Width-bound: the cell is as wide as the area.
        LayoutCase{"singleSquare", WallLayout::single(), QRect(0, 0, 1000, 1000), 8, QSize(1000, 562)},
        // Height-bound, with an offset area.
        LayoutCase{"fourWide", WallLayout::fourUp(), QRect(30, 40, 1280, 720), 4, QSize(636, 357)},
        LayoutCase{"nineOdd", WallLayout::nineUp(), QRect(0, 0, 1001, 577), 6, QSize(329, 185)},
        LayoutCase{"fourTall", WallLayout::fourUp(), QRect(5, 5, 301, 899), 10, QSize(145, 81)},
        LayoutCase{"nineNoSpacing", WallLayout::nineUp(), QRect(0, 0, 1920, 1080), 0, QSize(640, 360)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WallLayout, AreaSmallerThanTheGapsGivesEmptyTilesNotNegativeOnes) {
    for (const WallLayout& layout : {WallLayout::fourUp(), WallLayout::nineUp()}) {
        // The gaps alone exceed the area: one gap of 8 leaves 5 - 8 = -3 pixels for two columns,
        // and two gaps leave -11 for three. The list must still have its full length, since
        // callers index it by tile.
        const QVector<QRect> rects = layout.tileRects(QRect(0, 0, 5, 5), 8);
        ASSERT_EQ(rects.size(), layout.tileCount());
        // QRect::isEmpty() is also true for negative sizes, so width and height are checked
        // separately.
        for (const QRect& rect : rects)
            EXPECT_TRUE(rect.width() >= 0 && rect.height() >= 0 && rect.isEmpty());
    }
}

// The two lookups differ on purpose: withTileCount accepts exact counts only and otherwise gives
// no layout, while fitting always gives one, rounding up to the next size and stopping at nine
// tiles.
TEST(WallLayout, LayoutsByTileCountAndByTheCamerasTheyFit) {
    EXPECT_EQ(WallLayout::withTileCount(1), WallLayout::single());
    EXPECT_EQ(WallLayout::withTileCount(4), WallLayout::fourUp());
    EXPECT_EQ(WallLayout::withTileCount(9), WallLayout::nineUp());
    for (const int other : {0, 2, 3, 16})
        EXPECT_EQ(WallLayout::withTileCount(other), std::nullopt) << other;
    // The pairs sit on the edges where the answer changes, 1 to 2 and 4 to 5, along with zero
    // cameras and 12, more than the largest layout holds.
    const std::vector<std::pair<int, WallLayout>> fits{{0, WallLayout::single()}, {1, WallLayout::single()},
                                                       {2, WallLayout::fourUp()}, {4, WallLayout::fourUp()},
                                                       {5, WallLayout::nineUp()}, {9, WallLayout::nineUp()},
                                                       {12, WallLayout::nineUp()}};
    for (const auto& [cameras, layout] : fits)
        EXPECT_EQ(WallLayout::fitting(cameras), layout) << cameras;
}

// --- Selection ------------------------------------------------------------------------------

Model camera(const QString& id, std::optional<qint64> status = 1) {
    Model model;
    model.id = id;
    model.displayName = QStringLiteral("Camera ") + id;
    // The address is derived from the id, so a test can tell from what a player opened which
    // camera it was given. urlOf relies on this.
    model.streamUrl = QStringLiteral("http://127.0.0.1:1/hls/%1/live.m3u8").arg(id);
    model.status = status;
    return model;
}

QVector<Model> grid(std::initializer_list<const char*> ids) {
    QVector<Model> cameras;
    for (const char* id : ids)
        cameras.append(camera(QString::fromLatin1(id)));
    return cameras;
}

QStringList idsOf(const QVector<Model>& cameras) {
    QStringList ids;
    // A camera without an id gets a visible placeholder, so one that wrongly ends up in a result
    // makes the comparison fail instead of vanishing from the list.
    for (const Model& model : cameras)
        ids.append(model.id.value_or(QStringLiteral("<none>")));
    return ids;
}

// Gives a test a real store in a temporary folder of its own. A failed assertion in SetUp keeps
// the test body from running, so the tests use m_store without checking it.
class WallSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_store = KeyValueStore::open(m_folder.path());
        ASSERT_TRUE(m_store);
    }
    // The store closed (its file written) and opened again, with a new selection on it.
    std::unique_ptr<WallSelection> reopened() {
        // The old store must be gone before the next one opens. Assigning directly would open the
        // second while the first still existed, because the right side is evaluated first.
        // Selections attached earlier lose their store here, so the tests only read from them
        // afterwards.
        m_store.reset();
        m_store = KeyValueStore::open(m_folder.path());
        auto selection = std::make_unique<WallSelection>();
        selection->attach(m_store.get());
        return selection;
    }

    // Declared before the store and therefore destroyed after it, so the folder still exists while
    // the store closes.
    QTemporaryDir m_folder;
    std::unique_ptr<KeyValueStore> m_store;
};

TEST_F(WallSelectionTest, ChoiceSurvivesTheStoreFileAndANewStart) {
    {
        WallSelection selection;
        selection.attach(m_store.get());
        // The ids are added out of alphabetical order, so a store or selection that sorted them
        // would be noticed.
        selection.setLayout(WallLayout::single());
        for (const char* id : {"c3", "c1", "c7"})
            selection.add(QString::fromLatin1(id));
        // Three cameras alone would fit four tiles. Choosing nine shows that the layout is saved
        // for itself and not worked out again from the number of cameras.
        selection.setLayout(WallLayout::nineUp());
    }
    const auto selection = reopened();
    EXPECT_EQ(selection->cameraIds(), QStringList({"c3", "c1", "c7"}));
    EXPECT_EQ(selection->layout(), WallLayout::nineUp());
}

TEST_F(WallSelectionTest, AddKeepsOrderRefusesDuplicatesAndGrowsTheLayoutUntilNineAreOn) {
    WallSelection selection;
    selection.attach(m_store.get());
    selection.setLayout(WallLayout::single());
    // Created after setLayout, so that only the changes made by add are counted.
    QSignalSpy changes(&selection, &WallSelection::changed);

    EXPECT_EQ(selection.add("a"), WallSelection::AddResult::Added);
    EXPECT_EQ(selection.layout(), WallLayout::single());
    EXPECT_EQ(selection.add("a"), WallSelection::AddResult::AlreadyOnWall);
    // One signal for the two calls: the refused duplicate reports no change.
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(selection.add("b"), WallSelection::AddResult::Added);
    EXPECT_EQ(selection.layout(), WallLayout::fourUp());
    // The third and fourth camera fill the four tiles, and the fifth, \"e\", pushes the layout to
    // nine.
    for (const char* id : {"c", "d", "e"})
        selection.add(QString::fromLatin1(id));
    EXPECT_EQ(selection.layout(), WallLayout::nineUp());
    for (const char* id : {"f", "g", "h", "i"})
        EXPECT_EQ(selection.add(QString::fromLatin1(id)), WallSelection::AddResult::Added);
    // The tenth camera finds no larger layout to grow into. It is refused, and neither the list in
    // memory nor the saved one changes.
    EXPECT_EQ(selection.add("j"), WallSelection::AddResult::WallFull);
    EXPECT_EQ(selection.cameraIds(), QStringList({"a", "b", "c", "d", "e", "f", "g", "h", "i"}));
    EXPECT_EQ(reopened()->cameraIds(), selection.cameraIds());
}

TEST_F(WallSelectionTest, SmallerLayoutDropsTheCamerasPastItsLastTile) {
    WallSelection selection;
    selection.attach(m_store.get());
    for (const char* id : {"a", "b", "c"})
        selection.add(QString::fromLatin1(id));
    // The three cameras were added under the default four tiles. One tile keeps the first camera
    // by position, and the reopened store shows that the cut was saved too.
    selection.setLayout(WallLayout::single());
    EXPECT_EQ(selection.cameraIds(), QStringList({"a"}));
    const auto again = reopened();
    EXPECT_EQ(again->cameraIds(), QStringList({"a"}));
    EXPECT_EQ(again->layout(), WallLayout::single());
}

TEST_F(WallSelectionTest, DamagedOrOddSavedValuesReadAsTheirUsablePart) {
    // An absent optional stands for a key with no saved value.
    struct Case {
        std::optional<QString> cameras;
        std::optional<QString> layout;
        QStringList ids;
        WallLayout expectedLayout;
    };
    // The two values are read independently: a broken camera list does not spoil a good layout,
    // and an unknown count such as 7 falls back to four tiles. Within a list, entries that are not
    // strings, are empty or are repeated are skipped, so the fourth case leaves a and b. In the
    // last case the saved layout wins: three cameras are cut to one instead of the layout growing
    // to four.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, {}, WallLayout::fourUp()},
        {QStringLiteral("not json"), QStringLiteral("9"), {}, WallLayout::nineUp()},
        {QStringLiteral(R"({"a":1})"), QStringLiteral("7"), {}, WallLayout::fourUp()},
        {QStringLiteral(R"(["a", 3, "", "a", null, "b"])"),
         QStringLiteral("4"),
         {"a", "b"},
         WallLayout::fourUp()},
        {QStringLiteral(R"(["a","b","c"])"), QStringLiteral("1"), {"a"}, WallLayout::single()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameras.value_or("<absent>").toStdString());
        // Written straight to the store, since a selection would not produce such values itself.
        // Both keys are set in every round, so nothing is left over from the case before.
        m_store->saveValue(WallSelection::camerasKey, c.cameras);
        m_store->saveValue(WallSelection::layoutKey, c.layout);
        const auto selection = reopened();
        EXPECT_EQ(selection->cameraIds(), c.ids);
        EXPECT_EQ(selection->layout(), c.expectedLayout);
    }
}

TEST(WallSelectionShown, ChosenCamerasStillInTheGridElseTheGridsFirstOnes) {
    struct Case {
        const char* name;
        WallLayout layout;
        QStringList chosen;
        QStringList shown;
    };
    const std::vector<Case> cases{
        {"chosenOrderKept", WallLayout::fourUp(), {"c3", "c1"}, {"c3", "c1"}},
        {"goneOnesSkipped", WallLayout::fourUp(), {"gone", "c5", "c2"}, {"c5", "c2"}},
        {"noneLeftTakesFirstFour", WallLayout::fourUp(), {"gone"}, {"c1", "c2", "c3", "c4"}},
        {"emptyTakesFirstOne", WallLayout::single(), {}, {"c1"}},
        {"emptyNineTakesAll", WallLayout::nineUp(), {}, {"c1", "c2", "c3", "c4", "c5"}},
    };
    // A camera without an id stands between c2 and c3. The expected lists run from c2 straight to
    // c3, so it must be passed over without using up a place.
    QVector<Model> cameras = grid({"c1", "c2"});
    Model withoutId = camera(QString());
    withoutId.id.reset();
    cameras.append(withoutId);
    cameras.append(grid({"c3", "c4", "c5"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallSelection selection;
        // The case's own layout is set after the cameras, because add can enlarge the layout. No
        // store is attached, so the selection has to work from memory alone.
        selection.setLayout(WallLayout::nineUp());
        for (const QString& id : c.chosen)
            selection.add(id);
        selection.setLayout(c.layout);
        EXPECT_EQ(idsOf(selection.shownCameras(cameras)), c.shown);
    }
    EXPECT_TRUE(WallSelection().shownCameras({}).isEmpty());
}

// --- Page state -----------------------------------------------------------------------------

class WallPageStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two of the five cameras are special, and the tests below count on it: c2 is recording
        // and c3 has no playlist. With nothing chosen, the default layout shows c1 to c4 as tiles
        // 0 to 3.
        StreamListResponseModel answer;
        answer.success = true;
        answer.model = grid({"c1", "c2", "c3", "c4", "c5"});
        (*answer.model)[1].status = 4; // recording
        (*answer.model)[2].streamUrl.reset();
        m_catalog.setStreams(answer);
    }

    std::unique_ptr<WallPageState> makeState(std::shared_ptr<TimerSource> timers = nullptr) {
        // The factory notes each player as it is made. Players are made in tile order, so the
        // index into m_players and m_calls equals the tile index for the first set of tiles. Later
        // sets are appended behind it.
        return std::make_unique<WallPageState>(
            m_selection, m_catalog,
            [this] {
                auto player = std::make_unique<test::FakeVideoPlayer>();
                m_players.push_back(player.get());
                m_calls.push_back(player->calls());
                return player;
            },
            std::move(timers));
    }

    // Builds the address anew from the id, so it gives one for c3 as well, although the catalog's
    // c3 has none.
    static QString urlOf(const char* id) { return *camera(QString::fromLatin1(id)).streamUrl; }

    CameraCatalog m_catalog;
    WallSelection m_selection;
    // The page state owns the players. A QPointer turns null when its player is destroyed, so
    // these must not be used for tiles that have been replaced.
    std::vector<QPointer<test::FakeVideoPlayer>> m_players;
    // Shared with the players, so the record can still be read after a player is gone, which is
    // how the tests see that it was destroyed.
    std::vector<std::shared_ptr<test::FakeVideoPlayer::Calls>> m_calls;
};

TEST_F(WallPageStateTest, TilesPlayMutedOnlyOnceShownAndACameraWithoutPlaylistFails) {
    // Chosen in another order than the catalog's, so that tile order and catalog order cannot be
    // confused.
    m_selection.add("c2");
    m_selection.add("c3");
    m_selection.add("c1");
    const auto state = makeState();
    ASSERT_EQ(state->tileCount(), 3);
    EXPECT_EQ(state->tile(0).cameraId, "c2");
    EXPECT_EQ(state->tile(0).name, "Camera c2");
    // The second mark is the recording one: it is set for c2, whose status is 4, and not for c1,
    // whose status is 1.
    EXPECT_EQ(state->tile(0).marks, (TileMarks{true, true}));
    EXPECT_EQ(state->tile(2).marks, (TileMarks{true, false}));
    for (const auto& calls : m_calls)
        EXPECT_TRUE(calls->opened.isEmpty() && calls->plays == 0);

    state->setShown(true);
    EXPECT_EQ(m_calls[0]->opened, QStringList{urlOf("c2")});
    EXPECT_EQ(m_calls[2]->opened, QStringList{urlOf("c1")});
    for (const int tile : {0, 2}) {
        EXPECT_EQ(m_calls[tile]->plays, 1);
        EXPECT_EQ(m_calls[tile]->volumes, QList<double>{0.0});
        EXPECT_EQ(state->tile(tile).picture, Picture::Connecting);
    }
    // The tile without a playlist has a player too, but nothing is opened on it. It goes to failed
    // as soon as the wall is shown.
    EXPECT_TRUE(m_calls[1]->opened.isEmpty());
    EXPECT_EQ(state->tile(1).picture, Picture::Failed);
}

TEST_F(WallPageStateTest, AFailingTileShowsFailedWhileTheOthersPlayOn) {
    const auto state = makeState();
    ASSERT_EQ(state->tileCount(), 4);
    state->setShown(true);
    // Created after the wall is shown, so the changes to connecting and failed at the start are
    // not counted.
    QSignalSpy changedTiles(state.get(), &WallPageState::tileChanged);
    // Tile 2 is left out because it is c3, which has no playlist and has failed already. For the
    // others, a playing report is not enough: the picture counts as there only once the video size
    // is known.
    for (const int tile : {0, 1, 3}) {
        emit m_players[tile]->playingChanged(true);
        EXPECT_EQ(state->tile(tile).picture, Picture::Connecting) << "no picture yet";
        emit m_players[tile]->videoParamsChanged(640, 360);
    }
    emit m_players[3]->errorOccurred(QStringLiteral("loading failed"));
    EXPECT_EQ(state->tile(0).picture, Picture::Playing);
    EXPECT_EQ(state->tile(1).picture, Picture::Playing);
    EXPECT_EQ(state->tile(3).picture, Picture::Failed);
    // A late report of the failed player does not make it look alive.
    emit m_players[3]->videoParamsChanged(640, 360);
    EXPECT_EQ(state->tile(3).picture, Picture::Failed);
    EXPECT_EQ(changedTiles.size(), 4) << "three to playing, one to failed";
    for (const int tile : {0, 1})
        EXPECT_EQ(m_calls[tile]->opened.size(), 1);
}

TEST_F(WallPageStateTest, OffScreenPausesEveryPlayerAndBackOnScreenOpensTheLivePlaylistAgain) {
    const auto state = makeState();
    state->setShown(true);
    emit m_players[0]->errorOccurred(QStringLiteral("gone"));
    state->setShown(false);
    // The repeated call must do nothing, which is why one pause is expected below and not two. The
    // pause reaches failed tiles and the one without a playlist as well.
    state->setShown(false);
    for (const auto& calls : m_calls)
        EXPECT_EQ(calls->pauses, 1);

    state->setShown(true);
    // The address appears twice because coming back opens the playlist anew instead of resuming
    // the paused player.
    EXPECT_EQ(m_calls[0]->opened, QStringList({urlOf("c1"), urlOf("c1")}));
    EXPECT_EQ(m_calls[0]->plays, 2);
    EXPECT_EQ(state->tile(0).picture, Picture::Connecting) << "a new attempt for the failed tile";
    EXPECT_EQ(m_calls[3]->opened, QStringList({urlOf("c4"), urlOf("c4")}));
}

TEST_F(WallPageStateTest, LayoutSwitchReleasesTheOldPlayersAfterTheSurfacesWentAndStartsNewOnes) {
    auto state = makeState();
    state->setShown(true);
    // A copy, because the factory appends the new players' records to m_calls during the switch.
    const auto oldCalls = m_calls;
    bool oldPlayersAliveAtNotice = false;
    // The handler runs inside setLayout, at the moment of the signal. It records whether the old
    // players still exist then, as whatever draws from them must be able to let go first.
    QObject::connect(state.get(), &WallPageState::tilesAboutToBeReplaced, [&] {
        oldPlayersAliveAtNotice =
            std::all_of(oldCalls.begin(), oldCalls.end(), [](const auto& calls) { return !calls->disposed; });
    });
    state->setLayout(WallLayout::nineUp());
    EXPECT_TRUE(oldPlayersAliveAtNotice);
    EXPECT_EQ(m_selection.layout(), WallLayout::nineUp());
    // Nine places but only five cameras: tiles are made for cameras, not for empty places. The
    // four old records hold indexes 0 to 3, so the first new player is at 4.
    ASSERT_EQ(state->tileCount(), 5);
    EXPECT_EQ(m_calls[4]->opened, QStringList{urlOf("c1")});
    // The release may finish after setLayout has returned, so the check is given up to 5000 ms.
    MEROVA_TRY_VERIFY(std::all_of(oldCalls.begin(), oldCalls.end(),
                                  [](const auto& calls) { return calls->disposed && calls->destroyed; }),
                      5000);

    const auto wallCalls = std::vector(m_calls.begin() + 4, m_calls.end());
    // Destroying the whole page state must release its players just as a layout switch does.
    state.reset();
    MEROVA_TRY_VERIFY(std::all_of(wallCalls.begin(), wallCalls.end(),
                                  [](const auto& calls) { return calls->disposed && calls->destroyed; }),
                      5000);
}

TEST_F(WallPageStateTest, CameraViewIsAskedForTheTilesCameraOnly) {
    const auto state = makeState();
    QSignalSpy requests(state.get(), &WallPageState::cameraViewRequested);
    state->openCameraView(2);
    // With four tiles the valid indexes are 0 to 3, so -1 and 4 are the nearest ones outside. Both
    // are ignored without a signal.
    state->openCameraView(-1);
    state->openCameraView(4);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.front().front().toString(), "c3");
}

// A tile that fails or stalls opens its live playlist again, 1, 2, 4 and 8 s apart and then every
// 15 s, until it plays; the others are left alone, and nothing is tried while the wall is off screen.
TEST_F(WallPageStateTest, ALostTileOpensItsStreamAgainOnTheReconnectSchedule) {
    using namespace std::chrono_literals;
    m_selection.add("c1");
    m_selection.add("c2");
    // Shared with the page state, so the test can move the time forward by hand while the state
    // waits on the same timers.
    const auto timers = std::make_shared<test::ManualTimers>();
    const auto state = makeState(timers);
    state->setShown(true);
    const auto opens = [this](int tile) { return m_calls[tile]->opened.size(); };
    const auto play = [this](int tile) {
        emit m_players[tile]->playingChanged(true);
        emit m_players[tile]->videoParamsChanged(640, 360);
    };
    // Time passes a second at a time; the tiles listed show that they play on.
    double position = 0;
    const auto wait = [&](int seconds, std::initializer_list<int> alive) {
        for (int second = 0; second < seconds; ++second) {
            // Kept across calls and always growing, since a repeated position would look like a
            // stalled stream. It is reported before the time moves on, so a living tile shows
            // progress within each second.
            position += 1;
            for (const int tile : alive)
                m_players[tile]->reportPosition(position);
            timers->advance(1s);
        }
    };
    play(0);
    play(1);

    emit m_players[0]->errorOccurred(QStringLiteral("lost"));
    EXPECT_EQ(state->tile(0).picture, Picture::Failed);
    wait(1, {1});
    EXPECT_EQ(opens(0), 2);
    EXPECT_EQ(state->tile(0).picture, Picture::Connecting);
    // The second failure in a row doubles the wait to 2 s: after one second the count is still 2,
    // and after the next it is 3.
    emit m_players[0]->errorOccurred(QStringLiteral("still lost"));
    wait(1, {1});
    EXPECT_EQ(opens(0), 2);
    wait(1, {1});
    EXPECT_EQ(opens(0), 3);
    play(0);
    EXPECT_EQ(state->tile(0).picture, Picture::Playing);
    // Longer than the longest wait of 15 s, so an attempt still pending after the tile recovered
    // would show up as an extra opening.
    wait(20, {0, 1});
    EXPECT_EQ(opens(0), 3);
    EXPECT_EQ(opens(1), 1);

    // A playing tile whose position stands still for 8 s is lost as well.
    wait(9, {0});
    // Tile 1 was not reported as alive during those 9 s: 8 s until it counts as lost and 1 s for
    // the first wait, so it has been opened exactly once more.
    EXPECT_EQ(opens(1), 2);
    EXPECT_EQ(opens(0), 3);

    // Off screen nothing is tried.
    state->setShown(false);
    // An error that arrives while hidden must not start the schedule either. The 60 s that follow
    // are four times the longest wait, so a forgotten timer would have fired. Tile 1, reopened but
    // not yet playing, must stay quiet too.
    emit m_players[0]->errorOccurred(QStringLiteral("lost off screen"));
    timers->advance(60s);
    EXPECT_EQ(opens(0), 3);
    EXPECT_EQ(opens(1), 2);
}

// The wall's keys reach its state: 1 to 3 pick the layouts, Escape asks to go back.
TEST_F(WallPageStateTest, KeysPickTheLayoutAndGoBack) {
    const auto state = makeState();
    // Declared after the state and so destroyed before it, which keeps the shortcuts from
    // outliving the state they act on.
    ShortcutRegistry keys;
    addWallShortcuts(keys, *state);
    QSignalSpy back(state.get(), &WallPageState::backRequested);
    // The wall starts with four tiles, so key 2 comes last. Pressed first, it would change nothing
    // and prove nothing.
    const std::pair<Qt::Key, WallLayout> cases[] = {{Qt::Key_3, WallLayout::nineUp()},
                                                    {Qt::Key_1, WallLayout::single()},
                                                    {Qt::Key_2, WallLayout::fourUp()}};
    for (const auto& [key, layout] : cases) {
        EXPECT_TRUE(keys.trigger(QKeySequence(key)));
        EXPECT_EQ(state->layout(), layout);
    }
    EXPECT_TRUE(keys.trigger(QKeySequence(Qt::Key_Escape)));
    EXPECT_EQ(back.count(), 1);
    // Only checks that F1 is registered. It is not triggered here.
    EXPECT_NE(keys.find(QKeySequence(Qt::Key_F1)), nullptr);
}

} // namespace
} // namespace merova
