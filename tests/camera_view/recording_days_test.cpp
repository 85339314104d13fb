// Runs with TZ=Europe/Istanbul (UTC+3 all year), so the epoch values below fall on known local
// days and hours.
#include "state/camera_view/recording_days.h"

#include "utilities/app_constants.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace merova {
namespace {

// The two-argument QDateTime constructor reads date and time in the local zone, so this is the
// local start of the day. The expected days in these tests are built this way, which ties them to
// the zone the tests run in.
QDateTime midnight(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

// Builds the record that RecordedDayWindow::of reads. Either end can be left empty, and success
// can be turned off while the model stays filled, so a test can spoil one condition at a time.
StreamDvrTotalRangeModel totalRange(std::optional<qint64> from, std::optional<qint64> to,
                                    bool success = true) {
    StreamDvrTotalRangeModel record;
    record.success = success;
    // The aggregate takes "to" before "from", the reverse of this function's parameters. Both have
    // the same type, so a swap would compile and silently turn the range round.
    record.model = StreamDvrTotalRangeModel::Model{to, from};
    return record;
}

// For tests that need a usable range. If none comes out, the expectation records the failure and
// the default window lets the test go on, where value() on an empty optional would throw.
RecordedDayWindow window(qint64 from, qint64 to) {
    const auto recorded = RecordedDayWindow::of(totalRange(from, to));
    EXPECT_TRUE(recorded.has_value());
    return recorded.value_or(RecordedDayWindow{});
}

// 2023-06-10 05:00 UTC (08:00 local) to 2023-06-20 14:00 UTC (17:00 local).
constexpr qint64 kTenthMorning = 1686373200;
// 896,400 seconds after the start, which is 10 days and 9 hours: from 08:00 on the 10th to 17:00
// on the 20th.
constexpr qint64 kTwentiethAfternoon = 1687269600;
// 2023-06-10 20:30 UTC, 23:30 local; 2023-06-19 21:30 UTC, already 00:30 of the 20th locally.
constexpr qint64 kTenthLateEvening = 1686429000;
// 781,200 seconds after the late evening, which is 9 days and 1 hour: from 23:30 on the 10th to
// 00:30 on the 20th.
constexpr qint64 kTwentiethJustAfterMidnight = 1687210200;

// The moment is 20:30 in UTC, so 23:30 comes out only at an offset of three hours. A failure here
// explains failures elsewhere: in another zone the epoch constants fall on other hours and perhaps
// other days.
TEST(RecordingDaysTest, TheTimeZoneOfTheseTestsIsIstanbul) {
    ASSERT_EQ(QDateTime::fromSecsSinceEpoch(kTenthLateEvening).time(), QTime(23, 30));
}

// One displayed day with the outermost days its strip must reach, 15 days before and 15 after. For
// 3 March 2023 they are 16 February and 18 March; in a leap year the first becomes 17 February.
struct StripCase {
    const char* name;
    QDate displayed;
    QDate first;
    QDate last;
};

// Holds no state of its own; it only hands the rows to the parametrised test.
class StripDaysTest : public ::testing::TestWithParam<StripCase> {};

// No window is passed, so the days are checked by themselves: none may have records, and the
// colour of the middle one comes from its being displayed.
TEST_P(StripDaysTest, HoldsFifteenDaysEachSideAcrossMonthAndYearEnds) {
    const StripCase& row = GetParam();
    // Any hour of the displayed day gives the same strip.
    const QList<CalendarDay> days = calendarDays(QDateTime(row.displayed, QTime(15, 42)), std::nullopt);
    // Must stop the test on a wrong size, because the lines below read the list's ends and its
    // middle by index.
    ASSERT_EQ(days.size(), kStripDayCount);
    EXPECT_EQ(days.front().day, QDateTime(row.first, QTime(0, 0)));
    EXPECT_EQ(days.back().day, QDateTime(row.last, QTime(0, 0)));
    for (qsizetype i = 0; i < days.size(); ++i) {
        const CalendarDay& day = days[i];
        // The expected day is counted on the QDate and only then given a time, so each step is one
        // calendar day whatever the number of hours in it. With the first row, place 15 is 16
        // February plus 15 days, 3 March.
        EXPECT_EQ(day.day, QDateTime(row.first.addDays(i), QTime(0, 0))) << "place " << i;
        EXPECT_EQ(day.dayKey, day.day.toString(QStringLiteral("ddMMyyyy")));
        // Exactly one place is selected, the middle one, even when nothing is recorded.
        EXPECT_EQ(day.isSelected, i == kDaysBeforeAndAfter) << "place " << i;
        EXPECT_FALSE(day.hasRecords);
    }
    EXPECT_EQ(days[kDaysBeforeAndAfter].day.date(), row.displayed);
    EXPECT_EQ(days[kDaysBeforeAndAfter].colour(), DayColour::Blue);
}

// The rows cross a month end with and without 29 February, and a year end from both sides. The
// year 2100 divides by 100 but not by 400, so its February has 28 days and 15 days before 1 March
// is the 14th; a plain divide-by-four rule would give the 15th. The lambda turns each name into
// part of the test's name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Days, StripDaysTest,
    ::testing::Values(
        StripCase{"ThirdOfMarchNonLeap", QDate(2023, 3, 3), QDate(2023, 2, 16), QDate(2023, 3, 18)},
        StripCase{"ThirdOfMarchLeap", QDate(2024, 3, 3), QDate(2024, 2, 17), QDate(2024, 3, 18)},
        StripCase{"LastOfDecember", QDate(2023, 12, 31), QDate(2023, 12, 16), QDate(2024, 1, 15)},
        StripCase{"FirstOfJanuary", QDate(2024, 1, 1), QDate(2023, 12, 17), QDate(2024, 1, 16)},
        StripCase{"CenturyNonLeap", QDate(2100, 3, 1), QDate(2100, 2, 14), QDate(2100, 3, 16)}),
    [](const auto& info) { return std::string(info.param.name); });

// The strip around 15 June runs from 31 May to 30 June, so it holds the whole recorded span with
// black days on both sides, and the number 15 occurs in it once.
TEST(RecordingDaysTest, RecordedDaysFromTheTenthToTheTwentiethAreRedAndTheRestBlack) {
    const RecordedDayWindow recorded = window(kTenthMorning, kTwentiethAfternoon);
    EXPECT_EQ(recorded.firstDay(), midnight(2023, 6, 10));
    EXPECT_EQ(recorded.lastDay(), midnight(2023, 6, 20));

    const QList<CalendarDay> days = calendarDays(midnight(2023, 6, 15), recorded);
    ASSERT_EQ(days.size(), kStripDayCount);
    for (const CalendarDay& day : days) {
        const int dayOfMonth = day.day.date().day();
        const bool recordedDay = day.day.date().month() == 6 && dayOfMonth >= 10 && dayOfMonth <= 20;
        EXPECT_EQ(day.hasRecords, recordedDay) << day.dayKey.toStdString();
        // Being displayed wins over having records: the 15th lies inside the window, so hasRecords
        // is true for it, yet it is blue and not red.
        const DayColour expected =
            dayOfMonth == 15 ? DayColour::Blue : (recordedDay ? DayColour::Red : DayColour::Black);
        EXPECT_EQ(day.colour(), expected) << day.dayKey.toStdString();
    }
    // The ends themselves, and the days just outside them.
    const auto at = [&](int dayOfMonth) { return days[dayOfMonth - 15 + kDaysBeforeAndAfter]; };
    // The helper counts from the middle place, so it is right only for days of June: the 9th is
    // six places before the 15th.
    EXPECT_EQ(at(9).colour(), DayColour::Black);
    EXPECT_EQ(at(10).colour(), DayColour::Red);
    EXPECT_EQ(at(20).colour(), DayColour::Red);
    EXPECT_EQ(at(21).colour(), DayColour::Black);
}

// Compared as raw moments, midnight of the 10th would lie 23 and a half hours before "from" and be
// refused. Cut by the UTC date, the window would end on the 19th.
TEST(RecordingDaysTest, BothEndsAreCutToTheirLocalMidnights) {
    // "from" at 23:30 local still opens its whole day; "to" at 00:30 local (the day before in UTC)
    // closes on its local day.
    const RecordedDayWindow recorded = window(kTenthLateEvening, kTwentiethJustAfterMidnight);
    EXPECT_TRUE(recorded.contains(midnight(2023, 6, 10)));
    EXPECT_FALSE(recorded.contains(midnight(2023, 6, 9)));
    EXPECT_TRUE(recorded.contains(midnight(2023, 6, 20)));
    EXPECT_FALSE(recorded.contains(midnight(2023, 6, 21)));
    EXPECT_EQ(recorded.firstDay(), midnight(2023, 6, 10));
    EXPECT_EQ(recorded.lastDay(), midnight(2023, 6, 20));
}

TEST(RecordingDaysTest, TheDisplayedDayAfterTheRecordingEndedIsBlueAndInert) {
    // Read once and used for both the window and the strip, so the two agree on what today is.
    const QDateTime today = QDateTime::currentDateTime();
    const qint64 yesterday = today.addDays(-1).toSecsSinceEpoch();
    // Starting 40 days back puts the start well outside the strip, which reaches back only 15
    // days. Only the end of the window falls inside it.
    const RecordedDayWindow recorded = window(today.addDays(-40).toSecsSinceEpoch(), yesterday);

    const QList<CalendarDay> days = calendarDays(today, recorded);
    const CalendarDay& displayed = days[kDaysBeforeAndAfter];
    // The strip is given the present moment with its hour, but the day it holds is cut to
    // midnight.
    EXPECT_EQ(displayed.day, localMidnight(today));
    EXPECT_EQ(displayed.colour(), DayColour::Blue);
    EXPECT_FALSE(displayed.hasRecords);
    EXPECT_TRUE(days[kDaysBeforeAndAfter - 1].hasRecords);
    for (int i = kDaysBeforeAndAfter + 1; i < kStripDayCount; ++i)
        EXPECT_FALSE(days[i].hasRecords) << "days after today are in the strip but inert";
}

// Each refused row breaks one condition and keeps the rest good, so a failure points at the
// condition that was lost. The largest row is about 9.2e17 seconds; in milliseconds that would no
// longer fit 64 bits, so the range has to be refused before such a conversion.
TEST(RecordingDaysTest, OnlyASuccessfulRangeWithBothEndsAboveZeroMakesAWindow) {
    struct Row {
        const char* name;
        std::optional<StreamDvrTotalRangeModel> record;
        bool usable;
    };
    // Success is set and only the model is left out, which separates this case from the row whose
    // success is false.
    StreamDvrTotalRangeModel withoutModel;
    withoutModel.success = true;
    const Row rows[] = {
        {"no record", std::nullopt, false},
        {"success false", totalRange(kTenthMorning, kTwentiethAfternoon, false), false},
        {"no model", withoutModel, false},
        {"from 0", totalRange(0, kTwentiethAfternoon), false},
        {"to 0", totalRange(kTenthMorning, 0), false},
        {"from missing", totalRange(std::nullopt, kTwentiethAfternoon), false},
        {"negative to", totalRange(kTenthMorning, -5), false},
        // Beyond what a date holds: no window (and no overflow on the way).
        {"to beyond any date", totalRange(kTenthMorning, std::numeric_limits<qint64>::max() / 10), false},
        {"both set", totalRange(kTenthMorning, kTwentiethAfternoon), true},
    };
    // The last second of a year: today is still the 31st.
    const QDateTime now(QDate(2023, 12, 31), QTime(23, 59, 59));
    // The same row checks the window and both picker bounds, because the bounds must be usable
    // dates even when there is no window.
    for (const Row& row : rows) {
        const auto recorded = RecordedDayWindow::of(row.record);
        EXPECT_EQ(recorded.has_value(), row.usable) << row.name;
        // Without a window the picker's bounds fall back to today.
        EXPECT_EQ(dvrStartDay(recorded, now), row.usable ? midnight(2023, 6, 10) : midnight(2023, 12, 31))
            << row.name;
        // With no window both bounds are the same day, 31 December at midnight. Rounding the late
        // hour up, or reading the date in another zone, could give 1 January instead.
        EXPECT_EQ(dvrEndDay(recorded, now), row.usable ? midnight(2023, 6, 20) : midnight(2023, 12, 31))
            << row.name;
    }
}

// Bounds are midnights, so 09:15 on the last day already lies after the upper one and is pulled
// back to 00:00 of that day.
TEST(DatePickerModelTest, StartsAtTheNearerBoundWhenTheInitialMomentIsOutside) {
    const QDateTime first = midnight(2023, 6, 10);
    const QDateTime last = midnight(2023, 6, 20);
    struct Row {
        const char* name;
        QDateTime initial;
        QDateTime start;
    };
    const Row rows[] = {
        {"today after the recording ended", QDateTime(QDate(2023, 7, 2), QTime(9, 15)), last},
        {"later on the last day", QDateTime(QDate(2023, 6, 20), QTime(9, 15)), last},
        {"before the first day", QDateTime(QDate(2023, 5, 1), QTime(9, 15)), first},
        {"inside keeps its time", QDateTime(QDate(2023, 6, 12), QTime(9, 15)),
         QDateTime(QDate(2023, 6, 12), QTime(9, 15))},
    };
    for (const Row& row : rows) {
        const DatePickerModel picker(row.initial, first, last);
        EXPECT_EQ(picker.startMoment(), row.start) << row.name;
        EXPECT_EQ(picker.date(), row.start.date()) << row.name;
        // Being pulled to a bound does not count as a move; only a wheel step does, and
        // confirmed() depends on that difference.
        EXPECT_FALSE(picker.moved()) << row.name;
    }
}

// A step that overshoots goes as far as the bounds allow and returns true if the date changed; it
// returns false only when nothing moved.
TEST(DatePickerModelTest, WheelsNeverLeaveTheBounds) {
    // Three years, bounds in the middle of their months.
    DatePickerModel picker(QDateTime(QDate(2023, 6, 1), QTime(12, 0)), midnight(2022, 11, 15),
                           midnight(2024, 2, 10));
    // 2023 lies wholly between the bounds, so it offers all twelve months, while the years at
    // either end offer only part of theirs.
    EXPECT_EQ(picker.years(), (QList<int>{2022, 2023, 2024}));
    EXPECT_EQ(picker.months().size(), 12);

    // Five years back would be 2018, so the year stops at 2022. June is not offered there and
    // becomes November, and then the 1st becomes the 15th. The month has to be settled before the
    // day, since the days on offer depend on it.
    EXPECT_TRUE(picker.stepYear(-5));
    // November 2022 is the first month offered; the day rose to the first recorded day.
    EXPECT_EQ(picker.date(), QDate(2022, 11, 15));
    EXPECT_EQ(picker.months(), (QList<int>{11, 12}));
    EXPECT_EQ(picker.days().front(), 15);
    EXPECT_FALSE(picker.stepDay(-1));
    EXPECT_FALSE(picker.stepMonth(-1));
    EXPECT_FALSE(picker.stepYear(-1));

    // The same from the other side: 2032 stops at 2024, November falls to February and the 15th to
    // the 10th.
    EXPECT_TRUE(picker.stepYear(+10));
    EXPECT_EQ(picker.date(), QDate(2024, 2, 10));
    EXPECT_EQ(picker.months(), (QList<int>{1, 2}));
    EXPECT_EQ(picker.days().back(), 10);
    EXPECT_FALSE(picker.stepDay(+1));
    EXPECT_FALSE(picker.stepMonth(+1));
    EXPECT_EQ(picker.date(), QDate(2024, 2, 10));
}

// The day is cut to the month's length and the cut is kept: 31 January becomes 29 February, then
// 28 February in 2023, and the next month gives 28 March, not the 31st.
TEST(DatePickerModelTest, TheDayFollowsTheLengthOfTheMonth) {
    DatePickerModel picker(QDateTime(QDate(2024, 1, 31), QTime(8, 0)), midnight(2023, 1, 1),
                           midnight(2024, 12, 31));
    EXPECT_TRUE(picker.stepMonth(+1));
    EXPECT_EQ(picker.date(), QDate(2024, 2, 29));
    EXPECT_EQ(picker.days().size(), 29);
    EXPECT_TRUE(picker.stepYear(-1));
    EXPECT_EQ(picker.date(), QDate(2023, 2, 28));
    EXPECT_TRUE(picker.stepMonth(+1));
    EXPECT_EQ(picker.date(), QDate(2023, 3, 28));
}

// Until a wheel moves, the answer is the starting moment with its hour; afterwards only the day
// counts.
TEST(DatePickerModelTest, ConfirmingAtOnceGivesTheStartingMomentAndAfterAMoveTheLocalMidnight) {
    const QDateTime first = midnight(2023, 6, 10);
    const QDateTime last = midnight(2023, 6, 20);
    const QDateTime initial(QDate(2023, 6, 12), QTime(9, 15));

    EXPECT_EQ(DatePickerModel(initial, first, last).confirmed(), initial);
    // Opened after the recording ended: the bound it was moved to.
    EXPECT_EQ(DatePickerModel(initial.addDays(30), first, last).confirmed(), last);

    DatePickerModel movedAway(initial, first, last);
    ASSERT_TRUE(movedAway.stepDay(+3));
    // Three days after the 12th is the 15th, and the 09:15 of the initial moment is dropped.
    EXPECT_EQ(movedAway.confirmed(), midnight(2023, 6, 15));

    // Moving a wheel and back is still a move: the day's midnight, not the initial moment.
    DatePickerModel movedBack(initial, first, last);
    // Asserted, because if either step failed, the date alone would not show it: it is the 12th
    // before and after.
    ASSERT_TRUE(movedBack.stepDay(+1));
    ASSERT_TRUE(movedBack.stepDay(-1));
    EXPECT_EQ(movedBack.confirmed(), midnight(2023, 6, 12));

    // A step against a bound moves nothing.
    DatePickerModel atTheEnd(last, first, last);
    EXPECT_FALSE(atTheEnd.stepDay(+1));
    EXPECT_EQ(atTheEnd.confirmed(), last);
}

// The day button writes the day first with a short month, the date button the full month first.
TEST(RecordingDaysTest, TextsFollowTheLanguageCode) {
    struct Row {
        const char* code;
        DateLanguage language;
        const char* dayText;
        const char* buttonText;
    };
    const Row rows[] = {
        {"en", DateLanguage::English, "16 Feb", "February 16"},
        {"tr", DateLanguage::Turkish, "16 Şub", "Şubat 16"},
        {"", DateLanguage::English, "16 Feb", "February 16"},
    };
    const QDateTime day = midnight(2023, 2, 16);
    for (const Row& row : rows) {
        // localeType() and dateLocale() take no argument and follow this shared setting, so it
        // must be set before they are called.
        AppConstants::languageCode = QString::fromUtf8(row.code);
        EXPECT_EQ(localeType(), row.language) << row.code;
        EXPECT_EQ(dayButtonText(day, dateLocale()), QString::fromUtf8(row.dayText)) << row.code;
        EXPECT_EQ(dateButtonText(day, dateLocale()), QString::fromUtf8(row.buttonText)) << row.code;
    }
    AppConstants::languageCode.clear();
    // Two-digit days.
    EXPECT_EQ(dayButtonText(midnight(2023, 3, 3), QLocale(QLocale::English)), QStringLiteral("03 Mar"));
}

} // namespace
} // namespace merova
