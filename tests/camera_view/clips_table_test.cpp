// The clip tools on screen: the clips table on its own, and the clip creator inside a camera page
// fed by a camera service on 127.0.0.1, driven by keyboard.

#include "languages/localization_scope.h"
#include "screens/camera_view/camera_bottom_bar.h"
#include "screens/camera_view/camera_detail_page.h"
#include "screens/camera_view/camera_video_card.h"
#include "screens/camera_view/clip_creator_panel.h"
#include "screens/camera_view/clips_table.h"
#include "screens/watch_clip_screen.h"
#include "services/clip_download.h"
#include "state/app_context.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/navigator.h"
#include "widgets/time_picker_dialog.h"
#include "widgets/wheel_column.h"

#include "camera_page_fixture.h"
#include "support/fake_video_player.h"
#include "support/half_day_zone.h"
#include "support/scoped_time_zone.h"
#include "support/wait.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace merova {
namespace {

using namespace test;

// An upper limit for the waits on the page and not a fixed delay, so a generous value costs time
// only when something fails.
constexpr int kWaitMs = 10000;

// The times are plain display texts, which the table shows as given. In these tests status 4 is a
// finished clip and status 1 one still being cut; leaving out fileUrl gives a clip without a file.
StreamClipListResponseModel::Model clip(qint64 status, QString start, QString end,
                                        std::optional<QString> fileUrl = std::nullopt) {
    StreamClipListResponseModel::Model model;
    model.status = status;
    model.clipStartTime = std::move(start);
    model.clipEndTime = std::move(end);
    model.fileUrl = std::move(fileUrl);
    return model;
}

// A refused list can still carry clips, which lets a test show that success is checked and not
// just the presence of a model.
StreamClipListResponseModel clipList(QVector<StreamClipListResponseModel::Model> clips, bool success = true) {
    StreamClipListResponseModel list;
    list.success = success;
    list.model = std::move(clips);
    return list;
}

QStringList headings(const ClipsTable& table) {
    QStringList texts;
    for (int column = 0; column < table.table()->columnCount(); ++column)
        texts << table.table()->horizontalHeaderItem(column)->text();
    return texts;
}

class ClipsTableTest : public ::testing::Test {
protected:
    // The locale belongs to the whole process, and some tests switch it to Turkish, so each test
    // sets English again.
    void SetUp() override { LocalizationScope::instance().setLocale(QLocale(QLocale::English)); }
    ClipsTable m_table;
};

TEST_F(ClipsTableTest, ListsFinishedAndPendingClipsInListOrder) {
    // Statuses 2 and 5 get no row, even where a file is given. The clip with status 4 therefore
    // moves from third in the list to row 1.
    m_table.setClipList(clipList({clip(1, "10:00", "10:30"), clip(2, "11:00", "11:30", "http://x/2.mp4"),
                                  clip(4, "12:00", "12:30", "http://x/4.mp4"), clip(5, "13:00", "13:30")}));
    QTableWidget* table = m_table.table();
    // Fatal on purpose: the items and buttons of both rows are used below.
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), "10:00 - 10:30");
    EXPECT_EQ(table->item(1, 0)->text(), "12:00 - 12:30");
    QToolButton* pending = m_table.processButton(0);
    QToolButton* play = m_table.processButton(1);
    ASSERT_TRUE(pending && play);
    EXPECT_EQ(pending->objectName(), "clipPending");
    EXPECT_EQ(pending->iconSize(), QSize(24, 24));
    EXPECT_EQ(play->objectName(), "playClip");
    EXPECT_EQ(play->iconSize(), QSize(36, 36));

    QSignalSpy watch(&m_table, &ClipsTable::watchClipRequested);
    // The hourglass takes the press and does nothing with it.
    EXPECT_TRUE(pending->isEnabled());
    QTest::mouseClick(pending, Qt::LeftButton);
    EXPECT_EQ(watch.count(), 0);
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_EQ(watch.count(), 1);
    // The signal carries the address of the pressed row's own clip, not the one of the hidden clip
    // 2.
    EXPECT_EQ(watch.at(0).at(0).toString(), "http://x/4.mp4");
}

TEST_F(ClipsTableTest, OnlyFinishedClipsCanBeSavedUnderTheCameraAndTheirTimes) {
    m_table.setCameraName(QStringLiteral("Front door"));
    // Row 1 has times that can be parsed, row 2 has texts that cannot, and row 3 has no file. Row
    // 0 is pending, so it has no save button at all, whereas row 3 has a disabled one.
    m_table.setClipList(clipList({clip(1, "15.12.2026 10:00", "15.12.2026 10:30"),
                                  clip(4, "15.12.2026 12:00", "15.12.2026 12:30", "http://x/4.mp4"),
                                  clip(4, "odd", "times", "http://x/5.m3u8"), clip(4, "a", "b")}));
    ASSERT_EQ(m_table.table()->rowCount(), 4);
    EXPECT_EQ(m_table.saveButton(0), nullptr) << "a clip being cut has nothing to save";
    QSignalSpy save(&m_table, &ClipsTable::saveClipRequested);
    for (int row : {1, 2}) {
        ASSERT_NE(m_table.saveButton(row), nullptr);
        QTest::mouseClick(m_table.saveButton(row), Qt::LeftButton);
    }
    ASSERT_EQ(save.count(), 2);
    EXPECT_EQ(save.at(0).at(0).toString(), "http://x/4.mp4");
    // The expected name comes from clipFileName() itself, so this checks that camera, parsed times
    // and address reach it, not how it formats them.
    EXPECT_EQ(save.at(0).at(1).toString(),
              clipFileName("Front door", QDateTime(QDate(2026, 12, 15), QTime(12, 0)),
                           QDateTime(QDate(2026, 12, 15), QTime(12, 30)), QUrl("http://x/4.mp4")));
    // When the times cannot be parsed, the name falls back to the camera alone, with .mp4 even
    // though the address ends in .m3u8.
    EXPECT_EQ(save.at(1).at(1).toString(), "Front door.mp4");
    EXPECT_FALSE(m_table.saveButton(3)->isEnabled()) << "no file to save";
}

TEST_F(ClipsTableTest, MissingOrRefusedListsLeaveOnlyTheHeadings) {
    // A row is shown first, so the missing list has something to remove.
    m_table.setClipList(clipList({clip(4, "12:00", "12:30", "http://x/4.mp4")}));
    ASSERT_EQ(m_table.table()->rowCount(), 1);
    // No list, a refused list that still holds a playable clip, and an accepted but empty one must
    // all look the same.
    const std::optional<StreamClipListResponseModel> lists[] = {
        std::nullopt, clipList({clip(4, "12:00", "12:30", "http://x/4.mp4")}, false), clipList({})};
    for (const auto& list : lists) {
        m_table.setClipList(list);
        EXPECT_EQ(m_table.table()->rowCount(), 0);
        EXPECT_EQ(headings(m_table), QStringList({"Clip", "Process"}));
    }
    LocalizationScope::instance().setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Only the headings are renewed here; no new list is set after the language changes.
    m_table.retranslate();
    EXPECT_EQ(headings(m_table), QStringList({"Klip", "İşlem"}));
}

TEST_F(ClipsTableTest, AFinishedClipWithoutFileCannotBePlayedAndMissingTimesStayEmpty) {
    // A missing address and an empty one are treated alike: the row is listed, but its play button
    // is disabled.
    m_table.setClipList(clipList({clip(4, "12:00", "12:30"), clip(4, "", "", "")}));
    QSignalSpy watch(&m_table, &ClipsTable::watchClipRequested);
    for (int row = 0; row < 2; ++row) {
        QToolButton* play = m_table.processButton(row);
        ASSERT_TRUE(play);
        EXPECT_FALSE(play->isEnabled());
        QTest::mouseClick(play, Qt::LeftButton);
    }
    EXPECT_EQ(watch.count(), 0);
    StreamClipListResponseModel::Model noTimes;
    // The status has to be set for the row to be listed; with both times missing, only the
    // separator between them is left.
    noTimes.status = 1;
    m_table.setClipList(clipList({noTimes}));
    EXPECT_EQ(m_table.table()->item(0, 0)->text(), " - ");
}

TEST_F(ClipsTableTest, TheSameListAgainKeepsTheRowsAsTheyAre) {
    const auto list = clipList({clip(4, "12:00", "12:30", "http://x/4.mp4")});
    m_table.setClipList(list);
    // A QPointer becomes null when its button is deleted, so a rebuilt row is noticed even if the
    // new button gets the same address.
    QPointer<QToolButton> play = m_table.processButton(0);
    m_table.setClipList(list);
    // Runs the event loop for 20 ms, so that a deletion put off until then would have happened
    // before the comparison.
    test::waitUntil([] { return false; }, 20);
    EXPECT_EQ(play.data(), m_table.processButton(0));
    // A change of one minute in the end time is enough to make it a different list.
    m_table.setClipList(clipList({clip(4, "12:00", "12:31", "http://x/4.mp4")}));
    EXPECT_EQ(m_table.table()->item(0, 0)->text(), "12:00 - 12:31");
}

// Tab walks every row's buttons in order and then leaves the table; Backtab walks back.
TEST_F(ClipsTableTest, TabReachesEveryRowsButtonsAndLeavesTheTable) {
    // Needs a window of its own, since leaving the table can be seen only with widgets before and
    // after it. The window owns all three children.
    QWidget window;
    // Qt's default tab order follows the order in which widgets are created, so before, table and
    // after must be made in this sequence.
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    auto* table = new ClipsTable(&window);
    auto* after = new QPushButton(QStringLiteral("after"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(table);
    layout->addWidget(after);
    table->setClipList(clipList({clip(4, "10:00", "10:30", "http://x/1.mp4"), clip(1, "11:00", "11:30"),
                                 clip(4, "12:00", "12:30", "http://x/3.mp4")}));
    window.resize(500, 400);
    window.show();
    window.activateWindow();
    // Only an active window has a focus widget, and the key presses below are sent to that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Read after the list is set, because the buttons belong to its rows. The pending row 1 gives
    // only its process button, so there are five stops in the table and a sixth outside it.
    const std::vector<QWidget*> order = {table->processButton(0), table->saveButton(0),
                                         table->processButton(1), table->processButton(2),
                                         table->saveButton(2),    after};
    before->setFocus(Qt::TabFocusReason);
    for (QWidget* next : order) {
        // Sent to the current focus widget, so each press goes on from where the last one landed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // The focus already stands on the last entry, so the walk back skips it: five presses lead
    // from there to the first row's first button.
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), *it) << (*it)->objectName().toStdString();
    }
}

// The days whose ranges the page asked for, as their "dateFrom" texts; filled on the server's thread.
class AskedDays {
public:
    CannedHttpServer::Handler handler() {
        // The handler keeps a pointer to this object, so the days it adds on the server's thread
        // are the ones days() returns.
        return [this](const httplib::Request& request) {
            const std::lock_guard lock(m_mutex);
            m_days.push_back(request.get_param_value("dateFrom"));
            // Empty ranges are still a successful answer, so the page gets a valid record for
            // whatever day it asks for.
            return ok({{"ranges", nlohmann::json::array()}});
        };
    }
    // Returns a copy made under the lock, so the caller can go through it while the server's
    // thread adds more.
    std::vector<std::string> days() const {
        const std::lock_guard lock(m_mutex);
        return m_days;
    }

private:
    // Mutable because the const days() has to lock it too.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_days;
};

// A camera recorded from ten days ago until yesterday, with one finished and one pending clip.
class ClipPanelsTest : public test::CameraPageFixture {
protected:
    void SetUp() override {
        CameraPageFixture::SetUp();
        // A fatal failure in the base class leaves only the base's SetUp, so it has to be checked
        // here before building on a half-made world.
        if (HasFatalFailure())
            return;
        // m_zone is a member and so already in force here; today is the day in that zone.
        const QDate today = QDate::currentDate();
        answerLiveCamera();
        // Recording ends yesterday at 18:00, so today lies outside it. The date picker test
        // depends on this.
        m_service.answer(kTotalRangeRoute,
                         ok({{"to", QDateTime(today.addDays(-1), QTime(18, 0)).toSecsSinceEpoch()},
                             {"from", QDateTime(today.addDays(-10), QTime(10, 0)).toSecsSinceEpoch()}}));
        m_service.on(kDayRangesRoute, m_askedDays.handler());
        m_service.answer(kMonitoringRoute, ok({{"name", "cam-1"}, {"bytesIn", 1}, {"totalConnections", 1}}));
        // One row of each kind in a fixed order: row 0 can be played and row 1 is pending.
        m_service.answer(kClipListRoute,
                         ok(nlohmann::json::array(
                             {{{"clipStartTime", "08:00"},
                               {"clipEndTime", "09:00"},
                               {"status", 4},
                               {"fileUrl", "http://127.0.0.1:9/clip.mp4"}},
                              {{"clipStartTime", "09:00"}, {"clipEndTime", "10:00"}, {"status", 1}}})));

        // Done before a page is opened, because the tests move the focus and press keys right
        // after that.
        ASSERT_TRUE(activateWindow());
    }

    // Hides the base version and adds the waiting: when it returns, the bottom bar is on screen
    // and the clip list is in the shared context, so the tests can read the rows at once.
    CameraDetailPage* openPage() {
        CameraDetailPage* page = CameraPageFixture::openPage();
        MEROVA_TRY_VERIFY(page->bottomBar()->isVisible(), kWaitMs);
        MEROVA_TRY_VERIFY(AppContext::instance().cameraView().clipList.has_value(), kWaitMs);
        return page;
    }

    // Gives null if the slot holds no panel, so callers check the result before using it.
    static ClipCreatorPanel* creatorOf(CameraDetailPage* page) {
        return page->videoCard()->clipCreatorSlot()->findChild<ClipCreatorPanel*>();
    }

    // Placed where the day is half over: no midnight comes between the moments the test reads
    // "today" and those the page does.
    ScopedTimeZone m_zone{zoneWhereTheDayIsHalfOver().constData()};
    AskedDays m_askedDays;
};

TEST_F(ClipPanelsTest, TheClipsPanelShowsTheLoadedList) {
    CameraDetailPage* page = openPage();
    // The table is already in its slot before the panel is shown, so it can be looked up before
    // the button is pressed.
    auto* table = page->videoCard()->clipListSlot()->findChild<ClipsTable*>();
    ASSERT_NE(table, nullptr);
    QTest::mouseClick(page->bottomBar()->clipListButton(), Qt::LeftButton);
    MEROVA_TRY_VERIFY(table->isVisible(), kWaitMs);
    ASSERT_EQ(table->table()->rowCount(), 2);
    EXPECT_EQ(table->processButton(0)->objectName(), "playClip");
    EXPECT_EQ(table->processButton(1)->objectName(), "clipPending");

    // Play opens the clip player over the camera view, which stays as it was below it.
    const int depth = m_navigator->depth();
    QTest::mouseClick(table->processButton(0), Qt::LeftButton);
    MEROVA_TRY_COMPARE(m_navigator->depth(), depth + 1, kWaitMs);
    // The cast gives null if some other screen was opened.
    auto* clipScreen = qobject_cast<WatchClipScreen*>(m_navigator->currentWidget());
    ASSERT_NE(clipScreen, nullptr);
    EXPECT_EQ(clipScreen->state().fileUrl(), "http://127.0.0.1:9/clip.mp4");
}

TEST_F(ClipPanelsTest, TheTimePickerWorksByKeyboardAlone) {
    CameraDetailPage* page = openPage();
    QTest::mouseClick(page->bottomBar()->clipCreatorButton(), Qt::LeftButton);
    ClipCreatorPanel* creator = creatorOf(page);
    ASSERT_NE(creator, nullptr);
    MEROVA_TRY_VERIFY(creator->isVisible(), kWaitMs);
    EXPECT_EQ(creator->startTimeButton()->text(), "00:00");
    EXPECT_EQ(creator->endTimeButton()->text(), "00:00");

    // The focus is set on the button because pressKey() has no target of its own and goes to
    // whatever holds it.
    creator->startTimeButton()->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Space);
    // The picker exists as soon as the key press returns, but its appearance on screen has to be
    // waited for.
    TimePickerDialog* picker = creator->timePicker();
    ASSERT_NE(picker, nullptr);
    MEROVA_TRY_VERIFY(picker->isVisible(), kWaitMs);
    EXPECT_EQ(QApplication::focusWidget(), picker->hourColumn());
    // Seven hours on, the wheel stopping at 00 on the way back; then five minutes on.
    pressKey(Qt::Key_Up, 2);
    // Up twice from 00 stays at 00, so seven steps down give 07. A wheel that wrapped round would
    // go to 22 and end at 05.
    pressKey(Qt::Key_Down, 7);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), picker->minuteColumn());
    // One page is five steps, so the minutes go from 00 to 05.
    pressKey(Qt::Key_PageDown);
    EXPECT_EQ(picker->hourColumn()->currentText(), "07");
    EXPECT_EQ(picker->minuteColumn()->currentText(), "05");
    pressKey(Qt::Key_Return);
    // A null picker is the sign that the dialog has closed and the creator has let go of it.
    MEROVA_TRY_VERIFY(creator->timePicker() == nullptr, kWaitMs);
    EXPECT_EQ(creator->startTimeButton()->text(), "07:05");
    // The keys go on from the button that opened the picker.
    MEROVA_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(creator->startTimeButton()),
                       kWaitMs);

    // The end picker starts at the end time; Escape keeps what was shown; End goes to 23.
    creator->endTimeButton()->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Space);
    picker = creator->timePicker();
    ASSERT_NE(picker, nullptr);
    // Still 00:00, although the start is now 07:05: each picker opens on its own value.
    EXPECT_EQ(picker->time(), QTime(0, 0));
    // The hour column has the focus when the picker opens, so End acts on the hours. This makes a
    // visible change for Escape to throw away.
    pressKey(Qt::Key_End);
    EXPECT_EQ(picker->hourColumn()->currentText(), "23");
    pressKey(Qt::Key_Escape);
    MEROVA_TRY_VERIFY(creator->timePicker() == nullptr, kWaitMs);
    EXPECT_EQ(creator->endTimeButton()->text(), "00:00");
    MEROVA_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(creator->endTimeButton()), kWaitMs);

    // Reopened, the start picker shows the chosen time.
    creator->startTimeButton()->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Space);
    ASSERT_NE(creator->timePicker(), nullptr);
    // Read from the creator's stored choice, which the cancelled end picker must not have touched.
    EXPECT_EQ(creator->timePicker()->time(), QTime(7, 5));
    pressKey(Qt::Key_Escape);
}

TEST_F(ClipPanelsTest, AConfirmedClipDateAlsoChangesTheDisplayedDay) {
    CameraDetailPage* page = openPage();
    // Waits for the page's own first load, so that a second entry can come only from the date
    // chosen below.
    MEROVA_TRY_COMPARE(m_askedDays.days().size(), 1u, kWaitMs);
    QTest::mouseClick(page->bottomBar()->clipCreatorButton(), Qt::LeftButton);
    ClipCreatorPanel* creator = creatorOf(page);
    ASSERT_NE(creator, nullptr);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(creator->dateButton()->text(), today.toString("MM.dd.yyyy"));

    creator->dateButton()->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Space);
    DatePickerDialog* picker = creator->datePicker();
    ASSERT_NE(picker, nullptr);
    // Opened on today, after the recording ended: it starts on the last recorded day.
    EXPECT_EQ(picker->model().date(), today.addDays(-1));
    pressKey(Qt::Key_Tab, 2);
    EXPECT_EQ(QApplication::focusWidget(), picker->dayColumn());
    pressKey(Qt::Key_Up);
    // Read from the picker and not worked out here, since what a step up does on the first of a
    // month is the picker's own rule.
    const QDate chosen = picker->model().date();
    pressKey(Qt::Key_Return);
    MEROVA_TRY_VERIFY(creator->datePicker() == nullptr, kWaitMs);

    EXPECT_EQ(creator->dateButton()->text(), chosen.toString("MM.dd.yyyy"));
    // The clip's date and the displayed day are one choice, so confirming in the creator also
    // moves the page.
    EXPECT_EQ(page->state().selectedDvrDay().date(), chosen);
    // One confirmation leads to one load: the first day asked for by the page plus the chosen one
    // make two.
    MEROVA_TRY_COMPARE(m_askedDays.days().size(), 2u, kWaitMs);
    // The service gets day, month and year without separators, whatever the language of the
    // button; 25 December 2024 would be 25122024.
    EXPECT_EQ(m_askedDays.days().back(), chosen.toString("ddMMyyyy").toStdString());

    LocalizationScope::instance().setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The button follows the language at once, with no call from the test and no new choice.
    EXPECT_EQ(creator->dateButton()->text(), chosen.toString("dd.MM.yyyy"));
}

} // namespace
} // namespace merova
