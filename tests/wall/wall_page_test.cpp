// The live wall's page with fake players: its tiles, its players following it on and off screen
// (covered by a camera view, window minimised), the layout switch, and the home screen's tile menu
// that fills and opens it.
#include "../home/camera_service.h"

#include "engine/plugin_registrar.h"
#include "helpers/secure_storage_helper.h"
#include "languages/localization_scope.h"
#include "screens/camera_view/camera_detail_page.h"
#include "screens/home_page.h"
#include "screens/wall_page.h"
#include "state/app_context.h"
#include "utilities/app_assets.h"
#include "widgets/camera_grid.h"
#include "widgets/connectivity_helper.h"
#include "widgets/navigator.h"
#include "widgets/segmented_toggle.h"
#include "widgets/snack_bar.h"
#include "widgets/video_plugins.h"
#include "widgets/wall_tile.h"

#include "support/english_session.h"
#include "support/fake_reachability.h"
#include "support/fake_video_player.h"
#include "support/wait.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace merova {
namespace {

// Upper limit in milliseconds for the waits on work that finishes through the event loop, such as
// player disposal and the home screen's load.
constexpr int kWaitMs = 10000;
using Calls = test::FakeVideoPlayer::Calls;

// Makes fake players and keeps what each one was asked, in the order they were made.
class RecordingPlayerLibrary final : public VideoPlayerLibrary {
public:
    // Nothing to set up, as the players made here are fakes.
    void ensureInitialized() override {}
    // The caller takes ownership, so the pointer and the call record are stored before the player
    // is returned. Both lists grow together: entry n of each belongs to the nth player made.
    std::unique_ptr<VideoPlayer> createPlayer() override {
        auto player = std::make_unique<test::FakeVideoPlayer>();
        players.push_back(player.get());
        calls.push_back(player->calls());
        return player;
    }

    // These turn null when a player is deleted, while the shared records in `calls` stay readable.
    // That is how a test can still check `destroyed` and `disposed` afterwards.
    std::vector<QPointer<test::FakeVideoPlayer>> players;
    std::vector<std::shared_ptr<Calls>> calls;
};

// The index ends up in the path, so 2 gives ".../cam-2/live.m3u8" and an opened URL tells which
// camera a player was given.
QString liveUrl(int index) {
    return QStringLiteral("http://127.0.0.1:9/hls/cam-%1/live.m3u8").arg(index);
}

class WallPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::startEnglishSession(m_storeDir, m_service));
        ConnectivityHelper::setReachability(&m_reachability);
        auto library = std::make_unique<RecordingPlayerLibrary>();
        // Kept before the move below hands the library to the registrar; the fixture reads the
        // players' records through this pointer without owning them.
        m_library = library.get();
        m_registrar.registerPlugin(QString::fromLatin1(kVideoPlayerPlugin), std::move(library));
        VideoPlugins::instance().use(m_registrar);
        AppAssets::setRoot(qEnvironmentVariable("MEROVA_SOURCE_DIR") + QStringLiteral("/assets"));

        StreamListResponseModel list;
        list.success = true;
        list.model.emplace();
        for (int index = 1; index <= 5; ++index) {
            StreamListResponseModel::Model camera;
            camera.id = QStringLiteral("cam-%1").arg(index);
            camera.displayName = QStringLiteral("Camera %1").arg(index);
            camera.streamUrl = liveUrl(index);
            // Only cam-2 gets status 4. The first test expects the recording badge on its tile and
            // none on the tile of cam-4, which has status 1.
            camera.status = index == 2 ? 4 : 1;
            list.model->append(camera);
        }
        AppContext::instance().catalog().setStreams(list);

        m_window.resize(1280, 800);
        m_navigator = new Navigator(&m_window);
        m_navigator->resize(m_window.size());
        // An empty page at the bottom of the stack, so that closing the wall leaves a depth of 1.
        m_navigator->replace(std::make_unique<QWidget>());
        m_window.show();
    }

    // The navigator goes first, with the pages in it, while the registrar and the fake
    // reachability still exist. The reachability is unset because it is a member that dies with
    // the fixture.
    void TearDown() override {
        ConnectivityHelper::setReachability(nullptr);
        delete m_navigator.data();
        delete SnackBar::current();
        // The condition is never true, so this runs for the full 20 ms.
        test::waitUntil([] { return false; }, 20); // lets the players' disposal run
    }

    // The navigator owns the page once it is pushed; the returned pointer is good only while that
    // page is open.
    WallPage* openWall() {
        auto page = std::make_unique<WallPage>();
        WallPage* raw = page.get();
        m_navigator->pushDialogPage(std::move(page));
        return raw;
    }

    // `at` throws on an index for which no player was made, so a missing player shows up as a test
    // failure and not as a stray read.
    Calls& calls(int player) const { return *m_library->calls.at(player); }

    QTemporaryDir m_storeDir;
    test::CameraService m_service;
    test::FakeReachability m_reachability;
    PluginRegistrar m_registrar;
    RecordingPlayerLibrary* m_library = nullptr;
    QWidget m_window;
    QPointer<Navigator> m_navigator;
};

TEST_F(WallPageTest, TilesPlayWhileOnScreenAndPauseUnderTheCameraViewAndWhileMinimised) {
    // Tiles follow the order of adding, and players are made in tile order: tile 0 and player 0
    // are cam-2, tile 1 and player 1 are cam-4.
    AppContext::instance().wall().add(QStringLiteral("cam-2"));
    AppContext::instance().wall().add(QStringLiteral("cam-4"));
    WallPage* wall = openWall();
    ASSERT_EQ(wall->tiles().size(), 2);
    EXPECT_EQ(wall->tiles()[0]->nameLabel()->text(), "Camera 2");
    EXPECT_TRUE(wall->tiles()[0]->recordingBadge()->isVisible());
    EXPECT_FALSE(wall->tiles()[1]->recordingBadge()->isVisible());
    EXPECT_EQ(wall->tiles()[1]->note()->text(), "Connecting...");
    EXPECT_EQ(calls(0).opened, QStringList{liveUrl(2)});
    EXPECT_EQ(calls(1).opened, QStringList{liveUrl(4)});

    // The double click opens the camera view on top of the wall. The wall page stays on the stack
    // beneath it, and both of its players are paused once, not only the one that was clicked.
    QTest::mouseDClick(wall->tiles()[1]->surface(), Qt::LeftButton, {},
                       wall->tiles()[1]->surface()->rect().center());
    auto* camera = qobject_cast<CameraDetailPage*>(m_navigator->currentPage());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->streamId(), "cam-4");
    EXPECT_EQ(calls(0).pauses, 1);
    EXPECT_EQ(calls(1).pauses, 1);

    camera->backButton()->click();
    ASSERT_EQ(m_navigator->currentPage(), wall);
    // Coming back opens the same URL a second time, which is why it is listed twice.
    EXPECT_EQ(calls(1).opened, QStringList({liveUrl(4), liveUrl(4)})) << "live again, not where it stopped";

    m_window.setWindowState(Qt::WindowMinimized);
    // The counts run on from the camera view: one pause there and one here make 2. Player 0 was
    // opened at the start, on the way back and again after the window is restored, which makes 3.
    EXPECT_EQ(calls(0).pauses, 2);
    m_window.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(calls(0).opened.size(), 3);

    QTest::keyClick(wall, Qt::Key_Escape);
    EXPECT_EQ(m_navigator->depth(), 1);
    // Disposal finishes later than the key press, so it is polled.
    MEROVA_TRY_VERIFY(calls(0).destroyed && calls(1).destroyed && calls(0).disposed && calls(1).disposed,
                      kWaitMs);
}

TEST_F(WallPageTest, LayoutSwitchRebuildsTheTilesKeepsTheChoiceAndAFailedTileSaysSo) {
    WallPage* wall = openWall();
    // Nothing chosen yet: the grid's first four.
    ASSERT_EQ(wall->tiles().size(), 4);
    EXPECT_EQ(wall->layoutSwitch()->selected(), 1);
    // The next checks describe two rows: tile 1 lies right of tile 0 at the same height, and tile
    // 2 starts below them.
    const QRect first = wall->tiles()[0]->geometry();
    EXPECT_EQ(wall->tiles()[1]->geometry().top(), first.top());
    EXPECT_GT(wall->tiles()[1]->geometry().left(), first.right());
    EXPECT_GT(wall->tiles()[2]->geometry().top(), first.bottom());

    // The signals are emitted by hand in place of a real stream. Tile 0 drops its note once it
    // plays and has a picture size, while the error on player 1 must reach tile 1 alone.
    emit m_library->players[0]->playingChanged(true);
    emit m_library->players[0]->videoParamsChanged(640, 360);
    emit m_library->players[1]->errorOccurred(QStringLiteral("404"));
    EXPECT_FALSE(wall->tiles()[0]->note()->isVisible());
    EXPECT_TRUE(wall->tiles()[1]->note()->isVisible());
    EXPECT_EQ(wall->tiles()[1]->note()->text(), "Camera unavailable");

    // The largest layout still makes only five tiles, one for each camera in the list. The switch
    // makes new players for all of them: 4 old and 5 new give 9.
    wall->layoutSwitch()->segment(2)->click();
    EXPECT_EQ(wall->tiles().size(), 5);
    EXPECT_EQ(wall->layoutSwitch()->selected(), 2);
    EXPECT_EQ(m_library->players.size(), 9u);
    // The first four records belong to the tiles of the earlier layout, whose players must be let
    // go.
    MEROVA_TRY_VERIFY(std::all_of(m_library->calls.begin(), m_library->calls.begin() + 4,
                                  [](const auto& c) { return c->disposed; }),
                      kWaitMs);
    wall->layoutSwitch()->segment(0)->click();
    ASSERT_EQ(wall->tiles().size(), 1);
    EXPECT_EQ(AppContext::instance().wall().layout(), WallLayout::single());
    // The choice is also written to storage, as the text "1" for the single layout.
    EXPECT_EQ(SecureStorageHelper::getValue(WallSelection::layoutKey), "1");

    // The language changes while the page is open, so the existing switch and tile have to renew
    // their texts.
    LocalizationScope::instance().setLocale(QLocale(QLocale::Turkish));
    EXPECT_EQ(wall->layoutSwitch()->segment(0)->text(), "Tekli");
    EXPECT_EQ(wall->tiles()[0]->note()->text(), "Bağlanılıyor...");
}

TEST_F(WallPageTest, HomeTileMenuAddsTheCameraToTheWallAndOpensIt) {
    // The service numbers its cameras from 0, so in this test a grid index equals the number in
    // the camera's id.
    m_service.setCameras(5);
    auto ownedHome = std::make_unique<HomePage>();
    HomePage* home = ownedHome.get();
    m_navigator->replace(std::move(ownedHome));
    CameraGrid* grid = home->grid();
    // The home screen's own load replaces the list with the service's cameras, "cam-0" first.
    MEROVA_TRY_VERIFY(grid->tiles().size() == 5 && grid->tiles()[0].id == "cam-0", kWaitMs);
    // Sends the event straight to the grid's viewport and returns the menu that is visible
    // afterwards, or null. Visibility is checked because the page may hold more than one child
    // named "tileMenu".
    const auto menuFor = [&](QContextMenuEvent::Reason reason, const QPoint& at) -> QMenu* {
        QContextMenuEvent event(reason, at, grid->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid->viewport(), &event);
        const auto menus = home->findChildren<QMenu*>(QStringLiteral("tileMenu"));
        const auto shown =
            std::find_if(menus.begin(), menus.end(), [](QMenu* menu) { return menu->isVisible(); });
        return shown == menus.end() ? nullptr : *shown;
    };
    // A failed ASSERT leaves only this lambda: the test is marked as failed but its body goes on.
    // The menu is closed before the action runs, so that the next search for a visible menu cannot
    // find this one.
    const auto trigger = [](QMenu* menu, const char* action) {
        ASSERT_NE(menu, nullptr);
        auto* found = menu->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(found, nullptr);
        menu->close();
        found->trigger();
    };

    trigger(menuFor(QContextMenuEvent::Mouse, grid->playButtonRect(2).center()), "addToWallAction");
    EXPECT_EQ(AppContext::instance().wall().cameraIds(), QStringList{"cam-2"});
    ASSERT_NE(SnackBar::current(), nullptr);
    EXPECT_EQ(SnackBar::current()->text(), "Added to the wall.");
    // The second attempt only changes the message; the list checked further down still holds cam-2
    // once.
    trigger(menuFor(QContextMenuEvent::Mouse, grid->playButtonRect(2).center()), "addToWallAction");
    EXPECT_EQ(SnackBar::current()->text(), "This camera is already on the wall.");
    // The menu key opens the current tile's menu.
    grid->setCurrentIndex(4);
    // The point is (0, 0), yet cam-4 is added: for the keyboard the current index decides, not the
    // position.
    trigger(menuFor(QContextMenuEvent::Keyboard, QPoint()), "addToWallAction");
    EXPECT_EQ(AppContext::instance().wall().cameraIds(), QStringList({"cam-2", "cam-4"}));

    // The menu belongs to cam-0, but the wall opens with the two chosen cameras and cam-0 is not
    // added.
    trigger(menuFor(QContextMenuEvent::Mouse, grid->playButtonRect(0).center()), "openWallAction");
    auto* wall = qobject_cast<WallPage*>(m_navigator->currentPage());
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->tiles().size(), 2);
    EXPECT_EQ(wall->state().tile(0).cameraId, "cam-2");
    EXPECT_EQ(wall->state().tile(1).cameraId, "cam-4");

    // Escape goes back home, where W opens the wall again and 2 on the wall picks its second layout.
    m_window.activateWindow();
    // Without an active window `focusWidget()` may be null, and the key presses below need a
    // widget to go to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    wall->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    MEROVA_TRY_VERIFY(m_navigator->currentPage() == home, kWaitMs);
    grid->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W);
    // Fetched anew, because Escape closed the page that the earlier pointer referred to.
    wall = qobject_cast<WallPage*>(m_navigator->currentPage());
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->state().tileCount(), 2);
    wall->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
    // Key 3 goes with segment index 2, as the segments count from zero.
    EXPECT_EQ(wall->state().layout(), WallLayout::nineUp());
    EXPECT_EQ(wall->layoutSwitch()->selected(), 2);
}

} // namespace
} // namespace merova
