/*
 * Works out which days were recorded and what the day strip and the date picker offer. A total
 * range becomes a window of two moments, and days are compared with it as local midnights. The
 * picker model holds one date: the three wheels are lists derived from that date and the bounds,
 * and a step picks a list value, fits it to the month and the bounds, and stores the result.
 */
#include "state/camera_view/recording_days.h"

#include "utilities/app_constants.h"

#include <algorithm>

namespace merova {

DateLanguage localeType() {
    return AppConstants::languageCode == QStringLiteral("tr") ? DateLanguage::Turkish : DateLanguage::English;
}

QLocale dateLocale() {
    if (AppConstants::languageCode.isEmpty())
        return QLocale(QLocale::English);
    return QLocale(AppConstants::languageCode);
}

QDateTime localMidnight(const QDateTime& moment) {
    return QDateTime(moment.toLocalTime().date(), QTime(0, 0));
}

// Only the bounds are cut to midnight, not the date: with a last moment of 10 May 18:00, 10 May
// 00:00 is inside but 10 May 12:00 is not. Pass a local midnight to ask about a whole day.
bool isDateBetweenTotalDvrRanges(const QDateTime& date, const QDateTime& first, const QDateTime& last) {
    return localMidnight(first) <= date && date <= localMidnight(last);
}

std::optional<RecordedDayWindow>
RecordedDayWindow::of(const std::optional<StreamDvrTotalRangeModel>& totalRange) {
    if (!totalRange || totalRange->success != true || !totalRange->model)
        return std::nullopt;
    // A missing bound becomes 0 and is turned away by the check below.
    const qint64 from = totalRange->model->from.value_or(0);
    const qint64 to = totalRange->model->to.value_or(0);
    if (from <= 0 || to <= 0)
        return std::nullopt;
    // Seconds, not milliseconds: a date far off must not overflow on the way.
    const QDateTime first = QDateTime::fromSecsSinceEpoch(from);
    const QDateTime last = QDateTime::fromSecsSinceEpoch(to);
    if (!first.isValid() || !last.isValid())
        return std::nullopt;
    return RecordedDayWindow{first, last};
}

QDateTime dvrStartDay(const std::optional<RecordedDayWindow>& window, const QDateTime& now) {
    return window ? window->firstDay() : localMidnight(now);
}

QDateTime dvrEndDay(const std::optional<RecordedDayWindow>& window, const QDateTime& now) {
    return window ? window->lastDay() : localMidnight(now);
}

DayColour CalendarDay::colour() const {
    if (isSelected)
        return DayColour::Blue;
    return hasRecords ? DayColour::Red : DayColour::Black;
}

QList<CalendarDay> calendarDays(const QDateTime& displayedDay,
                                const std::optional<RecordedDayWindow>& window) {
    const QDate centre = displayedDay.toLocalTime().date();
    QList<CalendarDay> days;
    days.reserve(kStripDayCount);
    for (int offset = -kDaysBeforeAndAfter; offset <= kDaysBeforeAndAfter; ++offset) {
        CalendarDay day;
        // Built from the calendar date rather than by adding 24 hours, so the days keep their
        // order and midnight across a clock change.
        day.day = QDateTime(centre.addDays(offset), QTime(0, 0));
        day.dayKey = day.day.toString(QStringLiteral("ddMMyyyy"));
        day.isSelected = offset == 0;
        day.hasRecords = window && window->contains(day.day);
        days << day;
    }
    return days;
}

QString dayButtonText(const QDateTime& day, const QLocale& locale) {
    return locale.toString(day, QStringLiteral("dd MMM"));
}

QString dateButtonText(const QDateTime& day, const QLocale& locale) {
    return locale.toString(day, QStringLiteral("MMMM dd"));
}

// The initialisers rely on the order in which the members are declared: the maximum is raised to
// the minimum first, because std::clamp needs ordered bounds.
DatePickerModel::DatePickerModel(const QDateTime& initial, const QDateTime& minimum, const QDateTime& maximum)
    : m_minimum(minimum), m_maximum(std::max(minimum, maximum)),
      m_start(std::clamp(initial, m_minimum, m_maximum)), m_date(m_start.toLocalTime().date()) {}

QList<int> DatePickerModel::years() const {
    QList<int> values;
    for (int year = minimum().year(); year <= maximum().year(); ++year)
        values << year;
    return values;
}

QList<int> DatePickerModel::months() const {
    // Only the years of the bounds shorten the list: with a minimum of 15 March 2023, the year
    // 2023 offers months from 3 on and later years start at 1.
    const int first = m_date.year() == minimum().year() ? minimum().month() : 1;
    const int last = m_date.year() == maximum().year() ? maximum().month() : 12;
    QList<int> values;
    for (int month = first; month <= last; ++month)
        values << month;
    return values;
}

QList<int> DatePickerModel::days() const {
    const auto sameMonth = [this](QDate bound) {
        return bound.year() == m_date.year() && bound.month() == m_date.month();
    };
    const int first = sameMonth(minimum()) ? minimum().day() : 1;
    const int last = sameMonth(maximum()) ? maximum().day() : m_date.daysInMonth();
    QList<int> values;
    for (int day = first; day <= last; ++day)
        values << day;
    return values;
}

namespace {

// The value places away from the current one, stopping at the ends of what the wheel offers.
int stepped(const QList<int>& values, int current, int places) {
    const auto index = values.indexOf(current);
    // Steps past an end stop there: in 3 to 12, five places on from 11 is index 8 + 5 = 13, cut to
    // 9, which gives 12.
    const auto target = std::clamp<qsizetype>(index + places, 0, values.size() - 1);
    return values[target];
}

} // namespace

QDate DatePickerModel::clamped(int year, int month, int day) const {
    const QDate firstOfMonth(year, month, 1);
    // The day is cut to the month's length before the bounds apply, since 31 April would be an
    // invalid date: from 31 March, a step to April gives 30 April.
    const QDate date(year, month, std::min(day, firstOfMonth.daysInMonth()));
    return std::clamp(date, minimum(), maximum());
}

bool DatePickerModel::moveTo(QDate wanted) {
    // A step that ends on the same date leaves the moved flag alone; once set, the flag stays set
    // even if the wheels return to the first date.
    if (wanted == m_date)
        return false;
    m_date = wanted;
    m_moved = true;
    return true;
}

bool DatePickerModel::stepYear(int places) {
    // The new year may not offer the old month: with a minimum of 15 March 2023, stepping back
    // from 2 January 2024 lands on 15 March 2023.
    return moveTo(clamped(stepped(years(), m_date.year(), places), m_date.month(), m_date.day()));
}

bool DatePickerModel::stepMonth(int places) {
    return moveTo(clamped(m_date.year(), stepped(months(), m_date.month(), places), m_date.day()));
}

bool DatePickerModel::stepDay(int places) {
    return moveTo(clamped(m_date.year(), m_date.month(), stepped(days(), m_date.day(), places)));
}

QDateTime DatePickerModel::confirmed() const {
    // Until a wheel moves, the starting moment keeps its time of day.
    return m_moved ? QDateTime(m_date, QTime(0, 0)) : m_start;
}

} // namespace merova
