// What a screen reader is told by the views that paint their items, read through Qt's accessibility
// interfaces: the camera grid's tiles, the timeline's ranges, play position and cursor (and their
// actions), the day strip's days and the clips table's rows.

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "screens/camera_view/camera_detail_page.h"
#include "screens/camera_view/clips_table.h"
#include "screens/wall_page.h"
#include "screens/watch_clip_screen.h"
#include "state/app_context.h"
#include "state/camera_view/recording_days.h"
#include "widgets/camera_grid.h"
#include "widgets/camera_view/day_strip.h"
#include "widgets/camera_view/timeline/timeline_widget.h"
#include "widgets/thumbnail_loader.h"

#include "a11y/shown_camera_grid.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace merova {
namespace {

using namespace std::chrono_literals;

// A Tuesday. The day strip's expected texts spell out weekday and date, so another day here means
// changing them too.
const QDate kDay(2026, 12, 15);

// Local time, like the clock texts the views show, so the expected hours do not depend on the
// machine's time zone.
QDateTime at(int hour, int minute) {
    return QDateTime(kDay, QTime(hour, minute));
}

// A null item and an item without actions both give an empty list, so a comparison fails instead
// of crashing. An empty result alone does not tell the two apart.
QStringList actionsOf(QAccessibleInterface* item) {
    QAccessibleActionInterface* actions = item ? item->actionInterface() : nullptr;
    return actions ? actions->actionNames() : QStringList();
}

class AccessibleViewsTest : public ::testing::Test {
protected:
    // The locale belongs to one instance shared by all tests. Setting it before each test keeps
    // the English texts expected here independent of the language an earlier test left behind.
    void SetUp() override { LocalizationScope::instance().setLocale(QLocale(QLocale::English)); }
};

TEST_F(AccessibleViewsTest, GridTilesAreNamedItemsWithTheirStatusAndActions) {
    test::ShownCameraGrid shown;
    ASSERT_TRUE(shown.show());
    CameraGrid& grid = shown.grid;
    // The third argument is the status that the descriptions below are made from: 4 reads "Live,
    // Recording", 1 reads "Live" and none reads "Not broadcasting".
    grid.setCameras({test::camera("a", "Entrance", 4), test::camera("b", "Garden", 1),
                     test::camera("c", "Garage", std::nullopt)});
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* tile = list->child(i);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->role(), QAccessible::ListItem);
        // Index, parent and position must all lead to the same objects. The comparisons are
        // between pointers, so the grid has to hand out one lasting interface per tile, not a new
        // one for each question.
        EXPECT_EQ(list->indexOfChild(tile), i);
        EXPECT_EQ(tile->parent(), list);
        EXPECT_FALSE(tile->rect().isEmpty());
        // Both rect and childAt work in screen coordinates, so the tile's centre can be passed on
        // without mapping.
        EXPECT_EQ(list->childAt(tile->rect().center().x(), tile->rect().center().y()), tile);
        // Name and description are joined into one text per tile, so that a single comparison
        // after the loop checks all three and a failure prints them together.
        names << tile->text(QAccessible::Name) + QStringLiteral(": ") + tile->text(QAccessible::Description);
        EXPECT_EQ(actionsOf(tile), (QStringList{QStringLiteral("Open"), QStringLiteral("Add to wall")}));
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Entrance: Live, Recording"), QStringLiteral("Garden: Live"),
                                  QStringLiteral("Garage: Not broadcasting")}));

    // The two actions go to different tiles, so a mixed-up signal or a wrong camera id shows. The
    // counts are read without waiting, which requires the signals to be emitted within doAction.
    QSignalSpy open(&grid, &CameraGrid::playRequested);
    QSignalSpy wall(&grid, &CameraGrid::addToWallRequested);
    list->child(1)->actionInterface()->doAction(QStringLiteral("Open"));
    list->child(2)->actionInterface()->doAction(QStringLiteral("Add to wall"));
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toString(), QStringLiteral("b"));
    ASSERT_EQ(wall.count(), 1);
    EXPECT_EQ(wall.at(0).at(0).toString(), QStringLiteral("c"));

    // A new list: the items are made anew.
    grid.setCameras({test::camera("a", "Entrance", 4)});
    // The grid's own interface is kept across the change, while the tile is asked for again: a
    // tile pointer from before setCameras must not be used after it.
    EXPECT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("Entrance"));
}

// 10:00 to 10:10 and 14:00 to 14:30; a minute is one pixel.
DvrDailyResponseModel dayRecord() {
    DvrDailyResponseModel record;
    record.success = true;
    record.model = DvrDailyResponseModel::Model{};
    // Each range is its length in seconds, then its start in seconds since the epoch: 600 from
    // 10:00 ends at 10:10, and 1800 from 14:00 ends at 14:30.
    record.model->ranges = QVector<DvrDailyResponseModel::Ranges>{{600, at(10, 0).toSecsSinceEpoch()},
                                                                  {1800, at(14, 0).toSecsSinceEpoch()}};
    return record;
}

// The steps build on each other: the cursor alone, then playing, which adds the play position,
// then the moving marker, and zooming last because it changes the scale that the pixel check
// relies on.
TEST_F(AccessibleViewsTest, TheTimelineTellsItsRangesPlayPositionAndCursorAndPlaysThem) {
    // 24 * 60 pixels for a day make one pixel a minute, so 10:00 lies at 10 * 60 = 600. The value
    // lives in the application's shared timeline state and is set before the widget exists.
    AppContext::instance().timeline().baseWidth = 24 * 60;
    std::vector<QDateTime> played;
    // Declared after the list its callback fills and before the window that holds the timeline.
    // Locals are destroyed in reverse, so the widget goes first, then the state, then the list.
    TimelineWidgetState state(
        dayRecord(), at(0, 0), [&](const QDateTime& moment) { played.push_back(moment); },
        TimelineWidgetState::WindowWidth(), 10ms);
    QWidget window;
    window.resize(1000, 100);
    // The window owns the timeline as its parent and deletes it.
    auto* timeline = new TimelineWidget(state, &window);
    timeline->setGeometry(0, 0, 800, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    timeline->setScrollOffset(500);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(timeline);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Timeline"));
    EXPECT_TRUE(list->text(QAccessible::Description).contains(QStringLiteral("2026")));
    // The window's focus goes to the timeline at some point, which places the cursor: here it is
    // placed first.
    state.setCursorMoment(at(11, 40));
    // Two ranges and the cursor; nothing has been played, so there is no play position yet. 11:40
    // falls between the ranges, hence "Not recorded".
    ASSERT_EQ(list->childCount(), 3);
    EXPECT_EQ(list->child(2)->text(QAccessible::Name), QStringLiteral("Cursor 11:40 (Not recorded)"));
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("Recorded 10:00 to 10:10"));
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), QStringLiteral("Recorded 14:00 to 14:30"));
    // 10:00 at x 600, 100 into the view scrolled by 500.
    EXPECT_EQ(list->child(0)->rect().left() - timeline->mapToGlobal(QPoint(0, 0)).x(), 100);
    for (const QString& action : {QStringLiteral("Play"), QAccessibleActionInterface::increaseAction(),
                                  QAccessibleActionInterface::decreaseAction()})
        EXPECT_TRUE(actionsOf(list).contains(action)) << action.toStdString();

    // The second range plays from its first whole minute.
    list->child(1)->actionInterface()->doAction(QStringLiteral("Play"));
    // Comparing the whole list also proves that the callback ran exactly once.
    EXPECT_EQ(played, std::vector<QDateTime>{at(14, 1)});
    // The play position and the cursor join the ranges.
    ASSERT_EQ(list->childCount(), 4);
    // The play position takes index 2 and moves the cursor to 3. Playing has also carried the
    // cursor from 11:40 to 14:01, which lies in the second range, so its text changes to
    // "Recorded".
    EXPECT_EQ(list->child(2)->text(QAccessible::Name), QStringLiteral("Play position 14:01"));
    EXPECT_EQ(list->child(3)->text(QAccessible::Name), QStringLiteral("Cursor 14:01 (Recorded)"));

    // The marker ticks every 10 ms at eight seconds a tick: its item follows the minutes.
    state.setPlaybackSpeed(8);
    // From 14:01 to 14:03 is 120 seconds, or 15 ticks of eight, about 150 ms. The far larger limit
    // is for slow machines.
    MEROVA_TRY_VERIFY(state.selectedDvrPoint() >= at(14, 3), 10000);
    // The marker keeps moving while the text is read, so only the part shared by 14:00 to 14:09 is
    // compared.
    EXPECT_TRUE(list->child(2)->text(QAccessible::Name).startsWith(QStringLiteral("Play position 14:0")));

    list->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    // One step multiplies the starting zoom of 1 to 1.1. That number has no exact binary form,
    // hence the tolerance.
    EXPECT_NEAR(AppContext::instance().timeline().zoomLevel, 1.1, 1e-9);
}

TEST_F(AccessibleViewsTest, DaysTellTheirDateWhetherRecordedAndWhichIsShown) {
    DayStrip strip;
    QList<CalendarDay> days;
    // The last two flags are "shown" and "recorded": only day 1 is shown, and only day 2 has no
    // recording, which is why it is expected to be disabled.
    for (int i = 0; i < 3; ++i)
        days.append({QDateTime(kDay.addDays(i), QTime(0, 0)), QString::number(i), i == 1, i != 2});
    strip.setDays(days, QLocale(QLocale::English));
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    // The list is the widget that directly holds the day buttons, not the strip itself, so it is
    // reached through the first button's parent.
    QWidget* row = strip.findChild<QWidget*>(QStringLiteral("day0"))->parentWidget();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Recording days"));
    QStringList told;
    for (int i = 0; i < 3; ++i) {
        // The days are real widgets, so each is looked up by its object name and asked for its own
        // interface.
        QAccessibleInterface* day =
            QAccessible::queryAccessibleInterface(strip.findChild<QWidget*>(QStringLiteral("day%1").arg(i)));
        told << QStringLiteral("%1 %2 %3")
                    .arg(day->text(QAccessible::Name), day->state().checked ? "shown" : "-",
                         day->state().disabled ? "disabled" : "enabled");
    }
    EXPECT_EQ(told, (QStringList{QStringLiteral("Tuesday, December 15, 2026, Recorded - enabled"),
                                 QStringLiteral("Wednesday, December 16, 2026, Recorded shown enabled"),
                                 QStringLiteral("Thursday, December 17, 2026, Not recorded - disabled")}));
    // A press on the shown day asks again and leaves it checked.
    auto* shown = strip.findChild<QAbstractButton*>(QStringLiteral("day1"));
    // A click on a checked button would normally uncheck it, so the strip has to keep or restore
    // the mark itself.
    shown->click();
    EXPECT_TRUE(shown->isChecked());
    auto* other = strip.findChild<QAbstractButton*>(QStringLiteral("day0"));
    // setDays is not called again after this click, so nothing has told the strip that another day
    // is on show, and the mark must stay where it was.
    other->click();
    EXPECT_FALSE(other->isChecked()) << "checked only once the view shows that day";
}

StreamClipListResponseModel::Model clip(qint64 status, QString start, QString end, QString fileUrl = {}) {
    StreamClipListResponseModel::Model model;
    model.status = status;
    model.clipStartTime = std::move(start);
    model.clipEndTime = std::move(end);
    // Without an address the field is left untouched instead of being set to an empty text, so the
    // clip looks like one that has no file yet.
    if (!fileUrl.isEmpty())
        model.fileUrl = std::move(fileUrl);
    return model;
}

TEST_F(AccessibleViewsTest, ClipRowsAreItemsThatPlayAndSave) {
    ClipsTable table;
    StreamClipListResponseModel list;
    list.success = true;
    // The two rows cover both cases: status 4 with a file address can be played and saved, while
    // status 1 without one is described as still being cut and offers no action.
    list.model = QVector<StreamClipListResponseModel::Model>{clip(4, "10:00", "10:30", "http://x/1.mp4"),
                                                             clip(1, "11:00", "11:30")};
    table.setClipList(list);
    table.resize(500, 300);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(&table);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->text(QAccessible::Name), QStringLiteral("Clips"));
    ASSERT_EQ(rows->childCount(), 2);
    EXPECT_EQ(rows->child(0)->text(QAccessible::Name), QStringLiteral("10:00 - 10:30"));
    EXPECT_EQ(rows->child(0)->text(QAccessible::Description), QStringLiteral("Play the clip 10:00 - 10:30"));
    EXPECT_EQ(actionsOf(rows->child(0)), (QStringList{QStringLiteral("Play"), QStringLiteral("Save")}));
    EXPECT_EQ(rows->child(1)->text(QAccessible::Description),
              QStringLiteral("The clip 11:00 - 11:30 is being cut"));
    EXPECT_TRUE(actionsOf(rows->child(1)).isEmpty());
    QSignalSpy watch(&table, &ClipsTable::watchClipRequested);
    QSignalSpy save(&table, &ClipsTable::saveClipRequested);
    // Both actions are run on the same row, and each spy must then count one, so an action that
    // sent the other's signal, or both, would fail.
    rows->child(0)->actionInterface()->doAction(QStringLiteral("Play"));
    rows->child(0)->actionInterface()->doAction(QStringLiteral("Save"));
    EXPECT_EQ(watch.count(), 1);
    EXPECT_EQ(save.count(), 1);
}

// The pages with the logo title bar: the back button's name follows a change of language while the
// page is open, there and back.
TEST_F(AccessibleViewsTest, BackButtonNameFollowsTheLanguageWhileItsPageIsOpen) {
    // make and back belong together: back casts the plain widget to the class that the same
    // entry's make created, so a new page needs both changed as a pair.
    struct Page {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        std::function<QToolButton*(QWidget*)> back;
    };
    const std::vector<Page> pages = {
        {"camera view", [] { return std::make_unique<CameraDetailPage>(QStringLiteral("cam-1")); },
         [](QWidget* page) { return static_cast<CameraDetailPage*>(page)->backButton(); }},
        {"wall", [] { return std::make_unique<WallPage>(); },
         [](QWidget* page) { return static_cast<WallPage*>(page)->backButton(); }},
        {"clip player",
         [] { return std::make_unique<WatchClipScreen>(QStringLiteral("http://127.0.0.1:9/c.mp4")); },
         [](QWidget* page) { return static_cast<WatchClipScreen*>(page)->backButton(); }},
    };
    for (const Page& entry : pages) {
        // Adds the page's name to a failure inside the loop, which would otherwise not say which
        // page it was.
        SCOPED_TRACE(entry.name);
        LocalizationScope::instance().setLocale(QLocale(QLocale::English));
        const std::unique_ptr<QWidget> page = entry.make();
        page->resize(800, 600);
        page->show();
        // This one interface is kept through both changes of language, so the name must be worked
        // out when it is asked for, or updated, and not fixed when the page is made.
        QAccessibleInterface* back = QAccessible::queryAccessibleInterface(entry.back(page.get()));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->text(QAccessible::Name), QStringLiteral("Back"));
        LocalizationScope::instance().setLocale(QLocale(QLocale::Turkish));
        EXPECT_EQ(back->text(QAccessible::Name), QStringLiteral("Geri"));
        // The way back catches a page that follows only the first change.
        LocalizationScope::instance().setLocale(QLocale(QLocale::English));
        EXPECT_EQ(back->text(QAccessible::Name), QStringLiteral("Back"));
    }
}

} // namespace
} // namespace merova
