#pragma once

#include "models/http/get/stream_dvr_total_range_model.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace merova {

// The choice of the recording day the timeline shows: the day strip's 31 days, their colours and
// texts, and the date picker's bounds and rules. No widgets here; the widgets render these values.

// The language of the date picker.
enum class DateLanguage { Turkish, English };
// Turkish when the language code is "tr", English otherwise.
DateLanguage localeType();
// The locale of the visible date texts: the one of the language code, English without one.
QLocale dateLocale();

// The local midnight of the moment's date.
QDateTime localMidnight(const QDateTime& moment);
// True when first and last, cut to their local midnights, hold the date between them (both ends
// included).
bool isDateBetweenTotalDvrRanges(const QDateTime& date, const QDateTime& first, const QDateTime& last);

// The camera's first and last recorded day, local midnights; none unless the total range says
// "success" and has "from" and "to" both above 0.
struct RecordedDayWindow {
    QDateTime firstMoment;
    QDateTime lastMoment;

    QDateTime firstDay() const { return localMidnight(firstMoment); }
    QDateTime lastDay() const { return localMidnight(lastMoment); }
    bool contains(const QDateTime& day) const {
        return isDateBetweenTotalDvrRanges(day, firstMoment, lastMoment);
    }

    static std::optional<RecordedDayWindow> of(const std::optional<StreamDvrTotalRangeModel>& totalRange);
};

// The picker's bounds: the first and last recorded day, or the local midnight of `now` (today)
// without a window.
QDateTime dvrStartDay(const std::optional<RecordedDayWindow>& window,
                      const QDateTime& now = QDateTime::currentDateTime());
QDateTime dvrEndDay(const std::optional<RecordedDayWindow>& window,
                    const QDateTime& now = QDateTime::currentDateTime());

enum class DayColour { Blue, Red, Black };

// One button of the day strip.
struct CalendarDay {
    QDateTime day;  // local midnight
    QString dayKey; // "ddMMyyyy", the button's identity among its siblings
    bool isSelected = false;
    bool hasRecords = false;

    // The displayed day is blue even outside the window; recorded days are red, the rest black.
    DayColour colour() const;
    bool operator==(const CalendarDay&) const = default;
};

constexpr int kDaysBeforeAndAfter = 15;
constexpr int kStripDayCount = 2 * kDaysBeforeAndAfter + 1;

// The 31 days centred on the displayed day, oldest first, the displayed day 16th.
QList<CalendarDay> calendarDays(const QDateTime& displayedDay,
                                const std::optional<RecordedDayWindow>& window);

// "dd MMM" and "MMMM dd" in the given locale.
QString dayButtonText(const QDateTime& day, const QLocale& locale);
QString dateButtonText(const QDateTime& day, const QLocale& locale);

// The date picker's state: three wheels (year, month, day) kept inside [minimum, maximum] (days,
// compared by date), and what a confirmation yields.
class DatePickerModel final {
public:
    // A maximum before the minimum is taken as the minimum.
    DatePickerModel(const QDateTime& initial, const QDateTime& minimum, const QDateTime& maximum);

    // The initial moment, or the nearer bound when it lies outside the bounds.
    QDateTime startMoment() const { return m_start; }
    QDate minimum() const { return m_minimum.date(); }
    QDate maximum() const { return m_maximum.date(); }
    QDate date() const { return m_date; }
    bool moved() const { return m_moved; }

    // The values each wheel offers now, in order.
    QList<int> years() const;
    QList<int> months() const;
    QList<int> days() const;

    // Moves one wheel by the given number of places within what it offers; the other wheels keep
    // their values as far as the bounds and the month's length allow. Answers whether the date
    // changed; only a change counts as the user having moved a wheel.
    bool stepYear(int places);
    bool stepMonth(int places);
    bool stepDay(int places);

    // The local midnight of the chosen day once a wheel moved; the starting moment otherwise.
    QDateTime confirmed() const;

private:
    bool moveTo(QDate wanted);
    QDate clamped(int year, int month, int day) const;

    QDateTime m_minimum;
    QDateTime m_maximum;
    QDateTime m_start;
    QDate m_date;
    bool m_moved = false;
};

} // namespace merova
