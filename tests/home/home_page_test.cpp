/*
 * Drives the home screen's widgets against a local HTTP service and checks what the tiles show,
 * which requests arrive and in what order. HomeTest provides the service, a fake network state and
 * a window; page tests put a HomePage into a Navigator on that window, let the opening load end
 * and then act by key, mouse or a direct change of CameraCatalog. The search tests swap in cameras
 * with chosen names, and the picture tests start from an empty disk cache, some of them using a
 * ThumbnailLoader without a page. Answers arrive through the event loop, so their effects are
 * waited for, while a plain check right after an action demands that the effect is immediate.
 */
#include "camera_service.h"

#include "languages/localization_scope.h"
#include "screens/camera_view/camera_detail_page.h"
#include "screens/home_page.h"
#include "state/home/camera_catalog.h"
#include "state/home/home_page_state.h"
#include "utilities/app_constants.h"
#include "widgets/camera_grid.h"
#include "widgets/camera_search_field.h"
#include "widgets/connectivity_helper.h"
#include "widgets/drawer_menu.h"
#include "widgets/loading_indicator_dialog.h"
#include "widgets/navigator.h"
#include "widgets/network_error_dialog.h"
#include "widgets/thumbnail_loader.h"

#include "support/await_task.h"
#include "support/english_session.h"
#include "support/fake_reachability.h"
#include "support/wait.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace merova {
namespace {

using test::CameraService;

// Upper limit in milliseconds for one wait, not a fixed pause.
constexpr int kWaitMs = 15000;

// Searches the whole widget tree below the window. Only visible dialogs count, so one that is
// closed but not yet deleted is left out.
int openNetworkDialogs(QWidget* window) {
    const auto dialogs = window->findChildren<NetworkErrorDialog*>();
    return static_cast<int>(
        std::count_if(dialogs.begin(), dialogs.end(), [](auto* d) { return d->isVisible(); }));
}

// Members are destroyed in reverse order: the window goes first, while the service and the
// reachability object still exist. Each test's Navigator is a local of the test body, so it is
// gone before the window it sits in.
class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT here leaves SetUp() and makes the framework skip the test body, but
        // TearDown() still runs.
        ASSERT_TRUE(test::startEnglishSession(m_storeDir, m_service));
        ConnectivityHelper::setReachability(&m_reachability);
        m_window.resize(1200, 900);
        m_window.show();
    }

    void TearDown() override {
        // The helper holds a pointer to a member of this fixture, so it must be cleared before the
        // fixture is destroyed.
        ConnectivityHelper::setReachability(nullptr);
        // findChildren() returns a list of its own, so deleting the dialogs does not disturb the
        // loop.
        for (auto* dialog : m_window.findChildren<NetworkErrorDialog*>())
            delete dialog;
    }

    // Opens a home page in a navigator.
    HomePage* openHome(Navigator& navigator) {
        auto page = std::make_unique<HomePage>();
        // Taken before the move, which leaves page empty. The navigator owns the page from then
        // on, so the returned pointer is good only as long as the navigator keeps it.
        HomePage* raw = page.get();
        navigator.replace(std::move(page));
        return raw;
    }

    QTemporaryDir m_storeDir;
    CameraService m_service;
    test::FakeReachability m_reachability;
    QWidget m_window;
};

// The loading rules themselves are tested on the state alone (tests/state); these tests show the
// page carrying them out.

TEST_F(HomeTest, WithoutNetworkThePageOpensANetworkDialogPerLoadUnderNoProgress) {
    // The service has cameras to give, so the empty request list below shows that nothing was
    // asked, not that nothing was there.
    m_service.setCameras(2);
    m_reachability.reachable = false;
    Navigator navigator(&m_window);
    navigator.resize(m_window.size());
    navigator.show();
    openHome(navigator);

    // One dialog for the categories and one for the cameras, the two loads of an opening page.
    MEROVA_TRY_COMPARE(openNetworkDialogs(&m_window), 2, kWaitMs);
    EXPECT_FALSE(LoadingIndicatorDialog::instance().isDisplayed());
    EXPECT_TRUE(m_service.requests().empty());
}

TEST_F(HomeTest, ReopenedScreenShowsThePreviousListAtOnceThenReloads) {
    m_service.setCategories(2);
    m_service.setCameras(3);
    Navigator navigator(&m_window);
    navigator.resize(m_window.size());
    navigator.show();
    HomePage* first = openHome(navigator);
    MEROVA_TRY_COMPARE(first->grid()->tiles().size(), 3, kWaitMs);
    MEROVA_TRY_VERIFY(!LoadingIndicatorDialog::instance().isDisplayed(), kWaitMs);
    // Entry 0 stands for all categories, so index 2 is "Category 2" with id "c2".
    // setCurrentIndex() does not emit activated(), which Qt sends only for a user's choice, so the
    // signal is emitted by hand.
    first->categoryBox()->setCurrentIndex(2);
    emit first->categoryBox()->activated(2);
    // Two requests from opening the page and one for the chosen category.
    MEROVA_TRY_COMPARE(m_service.requests().size(), size_t(3), kWaitMs);
    MEROVA_TRY_VERIFY(!LoadingIndicatorDialog::instance().isDisplayed(), kWaitMs);

    m_service.setCameras(5, "New ");
    // Three at this point, so the requests of the second page are found at index 3 and 4.
    const size_t before = m_service.requests().size();
    // The service now has five cameras. The checks that follow run before the event loop gets a
    // turn, so the three tiles can only come from the kept list.
    HomePage* second = openHome(navigator);
    // Before any answer: the kept cameras and the kept choice.
    EXPECT_EQ(second->grid()->tiles().size(), 3);
    EXPECT_TRUE(second->grid()->isVisibleTo(second));
    EXPECT_EQ(second->categoryBox()->currentText(), QStringLiteral("Category 2"));

    MEROVA_TRY_COMPARE(second->grid()->tiles().size(), 5, kWaitMs);
    const auto requests = m_service.requests();
    // Stops the test here if requests are lacking, since the next lines index into the list. The
    // order matters too: the categories first, then the cameras of the kept choice.
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests[before].path, "/api/v1/Category");
    EXPECT_EQ(requests[before + 1].categoryId, "c2");
    EXPECT_EQ(second->categoryBox()->currentText(), QStringLiteral("Category 2"));
}

TEST_F(HomeTest, LanguageChangeReachesTheOpenScreenAndTheNextRequest) {
    m_service.setCategories(1);
    m_service.setCameras(1);
    Navigator navigator(&m_window);
    navigator.show();
    HomePage* page = openHome(navigator);
    // One category from the service plus the entry for all of them.
    MEROVA_TRY_COMPARE(page->categoryBox()->count(), 2, kWaitMs);
    MEROVA_TRY_VERIFY(!LoadingIndicatorDialog::instance().isDisplayed(), kWaitMs);
    EXPECT_EQ(page->categoryBox()->placeholderText(), QStringLiteral("ALL CATEGORIES"));
    // Nothing is selected, and a combo box shows its placeholder text only at index -1. That is
    // why the placeholder is what the user sees change.
    EXPECT_EQ(page->categoryBox()->currentIndex(), -1);

    // What the settings page does on a choice of language.
    AppConstants::languageCode = QStringLiteral("tr");
    LocalizationScope::instance().setLocale(QLocale(QLocale::Turkish));
    EXPECT_EQ(page->categoryBox()->placeholderText(), QStringLiteral("Tüm Kategoriler"));
    // The first entry keeps the language it was loaded in until the next load.
    EXPECT_EQ(page->categoryBox()->itemText(0), QStringLiteral("ALL CATEGORIES"));

    // Loads through the state of the page that is already open, so the new request language and
    // the renamed first entry are seen without reopening it.
    ASSERT_TRUE(test::awaitTask(page->state().getCategories()));
    EXPECT_EQ(m_service.requests().back().language, "tr");
    EXPECT_EQ(page->categoryBox()->itemText(0), QStringLiteral("Tüm Kategoriler"));
}

TEST_F(HomeTest, PlayOpensTheCameraPageOnlyForAnId) {
    Navigator navigator(&m_window);
    navigator.resize(m_window.size());
    navigator.show();
    HomePage* page = openHome(navigator);
    // The opening load must be over before the list is set by hand, or its answer would replace
    // the two cameras below.
    MEROVA_TRY_VERIFY(!LoadingIndicatorDialog::instance().isDisplayed(), kWaitMs);
    StreamListResponseModel list;
    list.success = true;
    // Two default models, of which only the first gets an id. The second stands for a camera that
    // cannot be opened.
    list.model = QVector<StreamListResponseModel::Model>(2);
    (*list.model)[0].id = QStringLiteral("cam-x");
    CameraCatalog::instance().setStreams(list);
    CameraGrid* grid = page->grid();
    ASSERT_EQ(grid->tiles().size(), 2);

    grid->setFocus();
    grid->setCurrentIndex(1); // no id
    // Return on the tile without an id must leave the navigator at one page. Left then moves to
    // tile 0, where Space opens the camera, so both keys are tried.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(navigator.depth(), 1);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->currentIndex(), 0);
    QTest::keyClick(grid, Qt::Key_Space);
    // An ASSERT, because the cast and the use of the page below need the second page to be there.
    ASSERT_EQ(navigator.depth(), 2);
    auto* cameraPage = qobject_cast<CameraDetailPage*>(navigator.currentPage());
    ASSERT_NE(cameraPage, nullptr);
    EXPECT_EQ(cameraPage->streamId(), QStringLiteral("cam-x"));

    cameraPage->backButton()->click();
    EXPECT_EQ(navigator.depth(), 1);
    // The same page object is on top again, not a new one.
    EXPECT_EQ(navigator.currentPage(), page);

    // The pointer acts on the play button only.
    const QRect button = grid->playButtonRect(0);
    // This point lies 20 pixels outside the button's top left corner and must do nothing. Clicks
    // go to the viewport, which is the widget that receives the mouse events of a scroll area.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, button.topLeft() + QPoint(-20, -20));
    EXPECT_EQ(navigator.depth(), 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(navigator.depth(), 2);
}

TEST_F(HomeTest, KeyboardReachesEveryControlInLayoutOrder) {
    m_service.setCategories(1);
    m_service.setCameras(2);
    Navigator navigator(&m_window);
    navigator.resize(m_window.size());
    navigator.show();
    HomePage* page = openHome(navigator);
    MEROVA_TRY_COMPARE(page->grid()->tiles().size(), 2, kWaitMs);
    MEROVA_TRY_VERIFY(!LoadingIndicatorDialog::instance().isDisplayed(), kWaitMs);
    // Without an active window hasFocus() is false and QApplication::focusWidget() gives no
    // widget, so the focus checks could not work.
    QApplication::setActiveWindow(&m_window);
    page->menuButton()->setFocus();
    ASSERT_TRUE(page->menuButton()->hasFocus());
    // Each Tab is sent to the widget that has the focus at that moment, so the loop follows the
    // real chain: from the menu button to the category box, then to the grid.
    for (QWidget* next : std::vector<QWidget*>{page->categoryBox(), page->grid()}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // The loop left the focus on the grid. The menu button gets it back so that Space is tried on
    // a focused button.
    page->menuButton()->setFocus();

    QTest::keyClick(page->menuButton(), Qt::Key_Space);
    ASSERT_NE(page->drawer(), nullptr);
    QTest::keyClick(page->drawer(), Qt::Key_Escape);
    // The drawer may take some time to close, so its disappearance is waited for.
    MEROVA_TRY_VERIFY(page->drawer() == nullptr, kWaitMs);
}

// Typing on the home screen filters the grid by name; Escape gives back the screen as it was.
class CameraSearchTest : public HomeTest {
protected:
    // Ids follow the position in names, starting with "cam-0", so a test can tell which camera was
    // opened even when the grid shows only some of them.
    static StreamListResponseModel namedCameras(const QStringList& names) {
        StreamListResponseModel list;
        list.success = true;
        // The model has to hold a list before append() can be called through it. With no names the
        // answer is a successful empty list.
        list.model = QVector<StreamListResponseModel::Model>();
        for (int i = 0; i < names.size(); ++i) {
            StreamListResponseModel::Model camera;
            camera.id = QStringLiteral("cam-%1").arg(i);
            camera.displayName = names[i];
            list.model->append(camera);
        }
        return list;
    }

    // Reads the tiles the grid holds now, so during a search these are only the matches, in the
    // order shown.
    static QStringList shownNames(const CameraGrid& grid) {
        QStringList names;
        for (const auto& tile : grid.tiles())
            names << tile.name;
        return names;
    }

    // Opens the home screen with these cameras and its window active.
    HomePage* openWithCameras(Navigator& navigator, const QStringList& names) {
        navigator.resize(m_window.size());
        navigator.show();
        HomePage* page = openHome(navigator);
        // After the opening load, which would replace the list.
        MEROVA_TRY_COMPARE(m_service.requests().size(), size_t(2), kWaitMs);
        // The service notes a request before it sends the answer, so two noted requests do not yet
        // mean that the load is over.
        MEROVA_TRY_VERIFY(!LoadingIndicatorDialog::instance().isDisplayed(), kWaitMs);
        CameraCatalog::instance().setStreams(namedCameras(names));
        QApplication::setActiveWindow(&m_window);
        return page;
    }
};

TEST_F(CameraSearchTest, TypingFiltersTheTilesAndEscapeRestoresTheScreen) {
    const QStringList all = {QStringLiteral("İstanbul Gate"), QStringLiteral("Yard"),
                             QStringLiteral("Işık Street"), QStringLiteral("Back gate"),
                             QStringLiteral("Çağrı Office")};
    Navigator navigator(&m_window);
    HomePage* page = openWithCameras(navigator, all);
    CameraGrid* grid = page->grid();
    CameraSearchField* field = page->searchField();
    ASSERT_EQ(shownNames(*grid), all);
    EXPECT_FALSE(field->isVisible());
    // Both positions are kept so that Escape can be checked to restore the layout exactly, not
    // just to hide the field.
    const QRect gridBefore = grid->geometry();
    const QRect categoriesBefore = page->categoryBox()->geometry();

    struct Case {
        const char* typed;
        QStringList shown;
    };
    // Matching ignores case and Turkish letter marks: "ist" finds "İstanbul Gate", "ISIK" finds
    // "Işık Street". "cagri o" finds "Çağrı Office" and shows that a space belongs to the query.
    // "gate" finds two names that differ in case, and "nothing" covers the empty result.
    const std::vector<Case> cases = {
        {"gate", {all[0], all[3]}}, {"ist", {all[0]}}, {"ISIK", {all[2]}},
        {"cagri o", {all[4]}},      {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case starts with the focus on the grid, as the first key must open the field from
        // there.
        grid->setFocus();
        // The first key opens the field, which takes the focus and the rest of the query.
        const QString typed = QString::fromLatin1(c.typed);
        QTest::keyClick(grid, c.typed[0]);
        ASSERT_TRUE(field->isVisible());
        ASSERT_TRUE(field->hasFocus());
        // The first letter is in the field already, so only the rest is typed. The text check
        // after it would show a first letter that was lost or entered twice.
        QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
        EXPECT_EQ(field->text(), typed);
        EXPECT_EQ(shownNames(*grid), c.shown);
        // The first match becomes the current tile, and with no match there is none, which is
        // index -1.
        EXPECT_EQ(grid->currentIndex(), c.shown.isEmpty() ? -1 : 0);
        EXPECT_EQ(page->noMatchLabel()->isVisible(), c.shown.isEmpty());
        // The field sits above the grid.
        MEROVA_TRY_VERIFY(grid->geometry().top() > gridBefore.top(), kWaitMs);

        // Escape must undo the whole search at once: field hidden and empty, focus back on the
        // grid, full list shown. Only the grid's position is waited for, since the layout may
        // settle later.
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_FALSE(field->isVisible());
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_TRUE(grid->hasFocus());
        EXPECT_EQ(shownNames(*grid), all);
        EXPECT_FALSE(page->noMatchLabel()->isVisible());
        MEROVA_TRY_COMPARE(grid->geometry(), gridBefore, kWaitMs);
        EXPECT_EQ(page->categoryBox()->geometry(), categoriesBefore);
    }
}

TEST_F(CameraSearchTest, KeysOfTheGridAndTheDrawerStartNoSearch) {
    Navigator navigator(&m_window);
    HomePage* page = openWithCameras(navigator, {QStringLiteral("Yard"), QStringLiteral("Back gate")});
    CameraGrid* grid = page->grid();
    grid->setFocus();
    // None of these keys enters a printable character. Tab may move the focus, but keyClick()
    // sends to the widget it is given, so the keys after it still reach the grid.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Home, Qt::Key_F5, Qt::Key_Tab})
        QTest::keyClick(grid, key);
    // A letter with Ctrl held is a shortcut, not text, and must not open the field either.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(page->searchField()->isVisible());

    page->openDrawer();
    ASSERT_NE(page->drawer(), nullptr);
    // A plain letter would start a search on the grid. Sent to the open drawer it must not reach
    // the page's search.
    QTest::keyClick(page->drawer(), Qt::Key_G);
    EXPECT_FALSE(page->searchField()->isVisible());
    QTest::keyClick(page->drawer(), Qt::Key_Escape);
    MEROVA_TRY_VERIFY(page->drawer() == nullptr, kWaitMs);
}

// The keys of the grid act on the tiles shown, and a new camera list keeps the search running.
TEST_F(CameraSearchTest, TheGridActsOnTheFoundTilesThroughNewLists) {
    Navigator navigator(&m_window);
    HomePage* page = openWithCameras(
        navigator, {QStringLiteral("Yard"), QStringLiteral("Front gate"), QStringLiteral("Back gate")});
    CameraGrid* grid = page->grid();
    grid->setFocus();
    // All four letters are sent to the grid, even after the field has opened, and must still end
    // up in the query.
    QTest::keyClicks(grid, QStringLiteral("gate"));
    QTest::keyClick(page->searchField(), Qt::Key_Tab);
    ASSERT_TRUE(grid->hasFocus());
    // End goes to the last tile shown. The matches are "Front gate" and "Back gate", so that is
    // index 1 of the grid but camera "cam-2". Using the index on the full list would open "cam-1"
    // instead.
    QTest::keyClick(grid, Qt::Key_End);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(navigator.depth(), 2);
    auto* cameraPage = qobject_cast<CameraDetailPage*>(navigator.currentPage());
    ASSERT_NE(cameraPage, nullptr);
    EXPECT_EQ(cameraPage->streamId(), QStringLiteral("cam-2"));
    cameraPage->backButton()->click();
    ASSERT_EQ(navigator.currentPage(), page);

    // A key typed on the grid while the field is open adds to the query.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_S);
    EXPECT_EQ(page->searchField()->text(), QStringLiteral("gates"));
    EXPECT_TRUE(grid->tiles().isEmpty());
    // The query shrinks from "gates", which matches nothing, to "gate", which matches two cameras
    // again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(grid->tiles().size(), 2);

    // The new list arrives during the search and is filtered at once: three of its four names
    // contain "gate", and "Yard" stays hidden. The query itself must not change.
    CameraCatalog::instance().setStreams(namedCameras({QStringLiteral("Gate 1"), QStringLiteral("Yard"),
                                                       QStringLiteral("Gate 2"), QStringLiteral("Gate 3")}));
    EXPECT_EQ(shownNames(*grid),
              (QStringList{QStringLiteral("Gate 1"), QStringLiteral("Gate 2"), QStringLiteral("Gate 3")}));
    EXPECT_EQ(page->searchField()->text(), QStringLiteral("gate"));
    // Emptying the field shows every camera while the field stays open.
    page->searchField()->clear();
    EXPECT_EQ(grid->tiles().size(), 4);
    EXPECT_TRUE(page->searchField()->isVisible());
}

// A 1000-camera grid asks only for the pictures in view and one screen ahead, a few at a time.
class ThumbnailTest : public HomeTest {
protected:
    // This override replaces the set-up of HomeTest, so that one has to be called explicitly.
    void SetUp() override {
        HomeTest::SetUp();
        // The application's picture cache starts empty, so that every picture is asked for.
        QDir(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                 .filePath(QStringLiteral("thumbnails")))
            .removeRecursively();
    }
};

TEST_F(ThumbnailTest, OnlyPicturesInViewAndOneScreenAheadAreRequestedFirst) {
    m_service.setCameras(1000);
    // Picture 1 lies in the first view, so the test covers a failed picture next to loaded ones.
    m_service.setMissingPictures({1});
    Navigator navigator(&m_window);
    navigator.resize(m_window.size());
    navigator.show();
    HomePage* page = openHome(navigator);
    CameraGrid* grid = page->grid();
    MEROVA_TRY_COMPARE(grid->tiles().size(), 1000, kWaitMs);
    // Both ranges are half-open: the second number is one past the last tile. With a start of 0,
    // visibleLast is therefore also the number of visible tiles.
    const auto [visibleFirst, visibleLast] = grid->visibleRange();
    const auto [first, last] = grid->prefetchRange();
    ASSERT_EQ(visibleFirst, 0);
    ASSERT_GT(visibleLast, 0);
    // These limits give the later checks their meaning. There must be tiles ahead of the view, and
    // the range must stay far below the 1000 cameras.
    ASSERT_GT(last, visibleLast);
    ASSERT_LT(last, 100);

    MEROVA_TRY_COMPARE(m_service.pictureRequests().size(), size_t(last - first), kWaitMs);
    auto* loader = ThumbnailLoader::shared();
    // All expected pictures have been asked for by now, but their answers may be on the way. Once
    // none is running, the short pause gives any surplus request time to show up.
    MEROVA_TRY_COMPARE(loader->runningRequests(), 0, kWaitMs);
    QTest::qWait(200); // nothing further may follow
    const auto requested = m_service.pictureRequests();
    EXPECT_EQ(requested.size(), size_t(last - first));
    // A set drops duplicates, so equal sizes mean that no picture was asked for twice.
    EXPECT_EQ(std::set<int>(requested.begin(), requested.end()).size(), requested.size());
    EXPECT_TRUE(
        std::all_of(requested.begin(), requested.end(), [&](int i) { return i >= first && i < last; }));
    // The visible tiles are asked for before the ones ahead.
    EXPECT_TRUE(std::all_of(requested.begin(), requested.begin() + visibleLast,
                            [&](int i) { return i < visibleLast; }));
    EXPECT_LE(m_service.maxConcurrentPictures(), ThumbnailLoader::kMaxRequests);
    // More than one at a time shows that requests really overlap. Without this the limit above
    // would also hold for a loader that works one by one.
    EXPECT_GT(m_service.maxConcurrentPictures(), 1);

    // Loaded pictures are in memory; the missing one leaves the tile white.
    MEROVA_TRY_VERIFY(loader->pixmap(grid->tiles()[0].thumbnail).has_value(), kWaitMs);
    EXPECT_TRUE(loader->hasFailed(grid->tiles()[1].thumbnail));
    const QImage shot = grid->viewport()->grab().toImage();
    // The tile is given in logical pixels, while the grabbed image has device pixels. The probe
    // point is therefore multiplied by the ratio: (100, 8) is read at (200, 16) on a screen with
    // ratio 2.
    const QRect tile1 = grid->layoutMath().tileRect(1).toRect();
    const QPoint probe = tile1.topRight() + QPoint(-8, 8); // clear of the label, button and marks
    EXPECT_EQ(shot.pixelColor(probe * shot.devicePixelRatio()), QColor(Qt::white));
    const QPoint probe0 = grid->layoutMath().tileRect(0).toRect().topRight() + QPoint(-8, 8);
    // The same spot on tile 0 has the service's picture colour, so the white of tile 1 comes from
    // the missing picture and not from a badly placed probe.
    EXPECT_EQ(shot.pixelColor(probe0 * shot.devicePixelRatio()), QColor(30, 120, 60));

    // Scrolling to the end asks for the last tiles.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    // The list is fetched anew at each try, because the request for the last picture, index 999,
    // comes only after the scroll has taken effect.
    MEROVA_TRY_VERIFY(
        [&] {
            const auto now = m_service.pictureRequests();
            return std::find(now.begin(), now.end(), 999) != now.end();
        }(),
        kWaitMs);
    // The jump passes over hundreds of tiles, and their pictures must not be asked for on the way.
    EXPECT_LT(m_service.pictureRequests().size(), 200u);
}

// Each run shows the picture kept on disk at once, then asks once for the camera's current one,
// which replaces it on screen and on disk.
TEST_F(ThumbnailTest, PicturesKeptOnDiskShowAtOnceAndTheCurrentOneFollows) {
    m_service.setCameras(3);
    QTemporaryDir cacheDir;
    ASSERT_TRUE(cacheDir.isValid());
    const QUrl url(m_service.origin() + QStringLiteral("/pictures/2.png"));
    const QColor green(30, 120, 60);
    const QColor blue(20, 40, 200);
    // Gives an invalid colour as long as there is no picture, which equals neither green nor blue.
    const auto shown = [&url](const ThumbnailLoader& loader) {
        const auto picture = loader.pixmap(url);
        return picture ? picture->toImage().pixelColor(10, 10) : QColor();
    };
    {
        // Each loader stands for one run of the application. The loaders share only the folder on
        // disk, so what a later one shows before an answer must come from there.
        ThumbnailLoader loader(cacheDir.path(), nullptr);
        // The spy exists before the picture is wanted, so even an early signal is caught.
        QSignalSpy ready(&loader, &ThumbnailLoader::pixmapReady);
        loader.setWanted({url});
        ASSERT_TRUE(ready.wait(kWaitMs));
        EXPECT_EQ(shown(loader), green);
    }
    ASSERT_EQ(m_service.pictureRequests().size(), 1u);

    m_service.setPictureColour(blue);
    // The delay keeps the two sources apart: the first signal comes from the disk long before the
    // service answers with blue.
    m_service.setPictureDelay(std::chrono::milliseconds(800));
    {
        ThumbnailLoader loader(cacheDir.path(), nullptr);
        QSignalSpy ready(&loader, &ThumbnailLoader::pixmapReady);
        loader.setWanted({url});
        ASSERT_TRUE(ready.wait(kWaitMs));
        EXPECT_EQ(shown(loader), green) << "the kept picture comes before the slow answer";
        MEROVA_TRY_COMPARE(shown(loader), blue, kWaitMs);
        // Wanting the same picture again in the same run must not lead to another request. The
        // total stays at two, one for each loader so far.
        loader.setWanted({url});
        MEROVA_TRY_COMPARE(loader.runningRequests(), 0, kWaitMs);
        EXPECT_EQ(m_service.pictureRequests().size(), 2u) << "once per run";
    }

    // Without an answer the kept picture stays on screen, and it is the newer one.
    m_service.setMissingPictures({2});
    m_service.setPictureDelay(std::chrono::milliseconds(0));
    ThumbnailLoader again(cacheDir.path(), nullptr);
    again.setWanted({url});
    MEROVA_TRY_COMPARE(m_service.pictureRequests().size(), 3u, kWaitMs);
    MEROVA_TRY_COMPARE(again.runningRequests(), 0, kWaitMs);
    MEROVA_TRY_COMPARE(shown(again), blue, kWaitMs);
    // A failed request does not mark the picture as failed when a kept one can be shown.
    EXPECT_FALSE(again.hasFailed(url));
}

// A picture is kept just large enough to cover the largest tile it is shown in, whatever its shape;
// a smaller one stays as it came.
TEST_F(ThumbnailTest, PicturesAreKeptAtTheSizeThatCoversTheBound) {
    m_service.setCameras(1);
    const QUrl url(m_service.origin() + QStringLiteral("/pictures/0.png"));
    const QSize bound(500, 281);
    // The scale is the larger of the two side ratios, so that both sides cover the bound. For 1200
    // x 300 they are 500/1200 = 0.417 and 281/300 = 0.937, and the larger gives 1124 x 281. For
    // 320 x 180 the scale would be above 1, and pictures are not enlarged.
    const struct {
        QSize served;
        QSize kept;
    } cases[] = {
        {{1920, 1080}, {500, 281}}, // the service's full-HD picture
        {{640, 480}, {500, 375}},   // 4:3 covers the tile's width
        {{1200, 300}, {1124, 281}}, // a wide one covers its height
        {{320, 180}, {320, 180}},   // smaller: as it came
    };
    for (const auto& c : cases) {
        m_service.setPictureColour(QColor(30, 120, 60), c.served);
        // The URL is the same in every case, so each one needs its own folder. Otherwise the
        // picture kept from the case before would be shown first and have the wrong size.
        QTemporaryDir cacheDir;
        ASSERT_TRUE(cacheDir.isValid());
        ThumbnailLoader loader(cacheDir.path(), nullptr);
        // Set before the picture is wanted, so that the bound already applies when it is decoded.
        loader.setDecodeBound(bound);
        QSignalSpy ready(&loader, &ThumbnailLoader::pixmapReady);
        loader.setWanted({url});
        ASSERT_TRUE(ready.wait(kWaitMs)) << c.served.width() << "x" << c.served.height();
        EXPECT_EQ(loader.pixmap(url)->size(), c.kept) << c.served.width() << "x" << c.served.height();
    }
}

// The grid keeps its pictures at the size of its largest tile on the screen it shows on.
TEST_F(ThumbnailTest, TheGridKeepsPicturesAtItsLargestTile) {
    m_service.setCameras(2);
    // A large picture is served, so that the kept size comes from the grid's bound and not from
    // the picture itself.
    m_service.setPictureColour(QColor(30, 120, 60), QSize(1920, 1080));
    Navigator navigator(&m_window);
    navigator.resize(m_window.size());
    navigator.show();
    CameraGrid* grid = openHome(navigator)->grid();
    MEROVA_TRY_COMPARE(grid->tiles().size(), 2, kWaitMs);
    auto* loader = ThumbnailLoader::shared();
    MEROVA_TRY_VERIFY(loader->pixmap(grid->tiles()[0].thumbnail).has_value(), kWaitMs);
    const qreal ratio = grid->devicePixelRatioF();
    // The widest tile with the height from the aspect ratio, turned into device pixels. toSize()
    // rounds to whole pixels.
    const QSize largest =
        (QSizeF(GridLayoutMath::kMaxTileWidth, GridLayoutMath::kMaxTileWidth / GridLayoutMath::kAspectRatio) *
         ratio)
            .toSize();
    EXPECT_EQ(loader->pixmap(grid->tiles()[0].thumbnail)->size(), largest);
    // The tiles now on screen may be narrower than the largest, but not wider, so a kept picture
    // need not be stretched to fill its tile.
    EXPECT_LE(grid->layoutMath().tileWidth() * ratio, largest.width());
}

} // namespace
} // namespace merova
