#include "screens/camera_view/camera_bottom_bar.h"
#include "screens/camera_view/camera_detail_page.h"
#include "state/camera_view/recording_days.h"
#include "utilities/app_constants.h"
#include "widgets/camera_view/date_button.h"
#include "widgets/camera_view/day_strip.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/navigator.h"
#include "widgets/wheel_column.h"

#include "camera_page_fixture.h"
#include "support/half_day_zone.h"
#include "support/scoped_time_zone.h"
#include "support/wait.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace merova {
namespace {

using namespace test;

constexpr int kWaitMs = 10000;

// The days whose ranges the page asked for, as their "dateFrom" texts; filled on the server's thread.
class AskedDays {
public:
    CannedHttpServer::Handler handler() {
        return [this](const httplib::Request& request) {
            const std::lock_guard lock(m_mutex);
            m_days.push_back(request.get_param_value("dateFrom"));
            return ok({{"streamId", "cam-1"},
                       {"recordStartDate", 1'700'000'000},
                       {"recordEndDate", 1'700'003'600},
                       {"ranges", nlohmann::json::array({{{"duration", 600}, {"from", 1'700'000'000}}})}});
        };
    }
    std::vector<std::string> days() const {
        const std::lock_guard lock(m_mutex);
        return m_days;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_days;
};

std::string key(const QDate& date) {
    return date.toString(QStringLiteral("ddMMyyyy")).toStdString();
}

QDateTime midnight(const QDate& date) {
    return QDateTime(date, QTime(0, 0));
}

// A camera recorded from 20 days ago until yesterday: on opening, the strip (centred on today)
// holds 15 recorded days, today (blue, inert) and 15 days to come (black, inert).
class DayStripTest : public test::CameraPageFixture {
protected:
    void SetUp() override {
        CameraPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        const QDateTime now = QDateTime::currentDateTime();
        m_firstDay = now.date().addDays(-20);
        m_lastDay = now.date().addDays(-1);
        answerLiveCamera();
        m_service.answer(kTotalRangeRoute,
                         ok({{"to", QDateTime(m_lastDay, QTime(18, 0)).toSecsSinceEpoch()},
                             {"from", QDateTime(m_firstDay, QTime(10, 0)).toSecsSinceEpoch()}}));
        m_service.on(kDayRangesRoute, m_askedDays.handler());
        m_service.answer(kMonitoringRoute, ok({{"name", "cam-1"}, {"bytesIn", 1}, {"totalConnections", 1}}));
        m_service.answer(kClipListRoute, ok(nlohmann::json::array()));

        ASSERT_TRUE(activateWindow());
    }

    // Opens the page and waits until the strip shows and today's ranges were asked for.
    CameraDetailPage* openPage() {
        CameraDetailPage* page = CameraPageFixture::openPage();
        MEROVA_TRY_VERIFY(page->bottomBar()->dayStrip()->isVisible(), kWaitMs);
        MEROVA_TRY_VERIFY(!m_service.requests(kClipListRoute).empty(), kWaitMs);
        MEROVA_TRY_COMPARE(m_askedDays.days().size(), 1u, kWaitMs);
        return page;
    }

    // Placed where the day is half over: no midnight comes between the moments the test reads
    // "today" and those the page does.
    ScopedTimeZone m_zone{zoneWhereTheDayIsHalfOver().constData()};
    AskedDays m_askedDays;
    QDate m_firstDay;
    QDate m_lastDay;
};

TEST_F(DayStripTest, PressingARecordedDaySelectsItAsksForItsRangesAndScrollsItToTheMiddle) {
    CameraDetailPage* page = openPage();
    DayStrip* strip = page->bottomBar()->dayStrip();
    QScrollBar* scroll = strip->scrollArea()->horizontalScrollBar();
    ASSERT_EQ(strip->buttons().size(), kStripDayCount);
    // On first display the strip shows its left end; it is wider than the window.
    EXPECT_EQ(scroll->value(), 0);
    ASSERT_GT(scroll->maximum(), 0);
    EXPECT_EQ(strip->buttons().front()->text(),
              dayButtonText(midnight(QDate::currentDate().addDays(-15)), QLocale(QLocale::English)));

    // Ten days ago: the sixth button.
    const QDate chosen = QDate::currentDate().addDays(-10);
    QPushButton* button = strip->buttons()[5];
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_EQ(page->state().selectedDvrDay(), midnight(chosen));
    MEROVA_TRY_COMPARE(m_askedDays.days().size(), 2u, kWaitMs);
    EXPECT_EQ(m_askedDays.days().back(), key(chosen));
    // The strip is centred on the chosen day now.
    EXPECT_EQ(strip->days()[kDaysBeforeAndAfter].day, midnight(chosen));
    EXPECT_EQ(strip->days()[kDaysBeforeAndAfter].colour(), DayColour::Blue);
    EXPECT_EQ(page->bottomBar()->dateButton()->text(), QLocale(QLocale::English).toString(chosen, "MMMM dd"));

    // It scrolls over a second, at an even pace, to half its extent.
    QPointer<QPropertyAnimation> animation = strip->scrollAnimation();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->duration(), DayStrip::kScrollMilliseconds);
    EXPECT_EQ(animation->easingCurve().type(), QEasingCurve::Linear);
    MEROVA_TRY_VERIFY(animation.isNull(), kWaitMs);
    EXPECT_EQ(scroll->value(), scroll->maximum() / 2);

    // Later rebuilds keep the position.
    const int middle = scroll->value();
    page->state().showCameraInfo();
    page->state().flipInfoPanel();
    EXPECT_EQ(scroll->value(), middle);
    EXPECT_EQ(strip->scrollAnimation(), nullptr);
}

TEST_F(DayStripTest, DaysWithoutRecordsDoNothing) {
    CameraDetailPage* page = openPage();
    DayStrip* strip = page->bottomBar()->dayStrip();
    const QDateTime before = page->state().selectedDvrDay();
    // Today (blue: displayed, after the recording ended) and a day to come.
    for (const int place : {kDaysBeforeAndAfter, kDaysBeforeAndAfter + 3}) {
        SCOPED_TRACE(place);
        EXPECT_FALSE(strip->days()[place].hasRecords);
        QTest::mouseClick(strip->buttons()[place], Qt::LeftButton);
        EXPECT_EQ(page->state().selectedDvrDay(), before);
        EXPECT_EQ(strip->scrollAnimation(), nullptr);
    }
    EXPECT_EQ(strip->days()[kDaysBeforeAndAfter].colour(), DayColour::Blue);
    EXPECT_EQ(strip->days()[kDaysBeforeAndAfter - 1].colour(), DayColour::Red);
    EXPECT_EQ(strip->days()[kDaysBeforeAndAfter + 1].colour(), DayColour::Black);
    test::waitUntil([] { return false; }, 200);
    EXPECT_EQ(m_askedDays.days().size(), 1u);
    EXPECT_EQ(strip->scrollArea()->horizontalScrollBar()->value(), 0);
}

TEST_F(DayStripTest, ThePickerByKeyboardOnlyConfirmsADayBetweenTheRecordedEnds) {
    CameraDetailPage* page = openPage();
    DateButton* dateButton = page->bottomBar()->dateButton();
    dateButton->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Space);
    DatePickerDialog* picker = dateButton->picker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    // Opened after the recording ended, it starts on the last recorded day, with the focus on the
    // year wheel.
    EXPECT_EQ(picker->model().date(), m_lastDay);
    EXPECT_EQ(QApplication::focusWidget(), picker->yearColumn());

    // Every wheel pushed past the last day stays on it.
    pressKey(Qt::Key_Down, 3);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), picker->monthColumn());
    pressKey(Qt::Key_Down, 3);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), picker->dayColumn());
    pressKey(Qt::Key_PageDown, 4);
    EXPECT_EQ(picker->model().date(), m_lastDay);
    // Then back three days, no earlier than the first day the wheel offers in that month.
    pressKey(Qt::Key_Up, 3);
    const bool firstInSameMonth =
        m_firstDay.year() == m_lastDay.year() && m_firstDay.month() == m_lastDay.month();
    const QDate expected(m_lastDay.year(), m_lastDay.month(),
                         std::max(m_lastDay.day() - 3, firstInSameMonth ? m_firstDay.day() : 1));
    EXPECT_EQ(picker->model().date(), expected);
    EXPECT_EQ(picker->dayColumn()->currentText(), expected.toString(QStringLiteral("dd")));
    pressKey(Qt::Key_Return);

    MEROVA_TRY_VERIFY(dateButton->picker() == nullptr, kWaitMs);
    EXPECT_EQ(page->state().selectedDvrDay(), midnight(expected));
    MEROVA_TRY_COMPARE(m_askedDays.days().size(), 2u, kWaitMs);
    EXPECT_EQ(m_askedDays.days().back(), key(expected));
    EXPECT_NE(page->bottomBar()->dayStrip()->scrollAnimation(), nullptr);

    // Back at the first recorded day through Home on every wheel; Escape then keeps what was shown.
    dateButton->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Space);
    picker = dateButton->picker();
    ASSERT_NE(picker, nullptr);
    for (int wheel = 0; wheel < 3; ++wheel) {
        pressKey(Qt::Key_Home);
        pressKey(Qt::Key_PageUp, 10);
        pressKey(Qt::Key_Tab);
    }
    EXPECT_EQ(picker->model().date(), m_firstDay);
    pressKey(Qt::Key_Escape);
    MEROVA_TRY_VERIFY(dateButton->picker() == nullptr, kWaitMs);
    EXPECT_EQ(page->state().selectedDvrDay(), midnight(expected));
    test::waitUntil([] { return false; }, 200);
    EXPECT_EQ(m_askedDays.days().size(), 2u);
}

TEST_F(DayStripTest, ThePickerSpeaksTheLanguageOfTheApplication) {
    struct Row {
        const char* code;
        QLocale::Language language;
        const char* june;
        const char* cancel;
        const char* confirm;
    };
    const Row rows[] = {{"tr", QLocale::Turkish, "Haziran", "İptal", "Tamam"},
                        {"en", QLocale::English, "June", "Cancel", "Done"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        AppConstants::languageCode = QString::fromUtf8(row.code);
        DatePickerDialog picker(QDateTime(QDate(2023, 6, 12), QTime(9, 0)), midnight(QDate(2023, 1, 1)),
                                midnight(QDate(2023, 12, 31)), localeType(), &m_window);
        picker.open();
        const QLocale locale(row.language);
        QStringList months;
        for (int month = 1; month <= 12; ++month)
            months << locale.standaloneMonthName(month, QLocale::LongFormat);
        EXPECT_EQ(picker.monthColumn()->entries(), months);
        EXPECT_EQ(picker.monthColumn()->currentText(), QString::fromUtf8(row.june));
        EXPECT_EQ(picker.cancelButton()->text(), QString::fromUtf8(row.cancel));
        EXPECT_EQ(picker.confirmButton()->text(), QString::fromUtf8(row.confirm));
        // The date button writes the displayed day in the same language.
        DateButton button;
        button.setChoice(midnight(QDate(2023, 6, 3)), {}, {}, localeType(), dateLocale());
        EXPECT_EQ(button.text(), QString::fromUtf8(row.june) + QStringLiteral(" 03"));
    }
}

} // namespace
} // namespace merova
