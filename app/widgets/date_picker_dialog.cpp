/*
 * Keeps three wheels in step with one date model. A wheel only asks to move by some places; the
 * model accepts or refuses the step, and after an accepted one the wheels are filled again from
 * the model. What is shown, reported and confirmed therefore comes from the model alone.
 */
#include "widgets/date_picker_dialog.h"

#include "languages/languages.h"

#include "widgets/wheel_column.h"

#include <QHBoxLayout>

namespace merova {

namespace {

QLocale localeOf(DateLanguage language) {
    return language == DateLanguage::Turkish ? QLocale(QLocale::Turkish, QLocale::Turkey)
                                             : QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

// The base class is built before the members, so card() can already serve as the wheels' parent in
// the initialiser list.
DatePickerDialog::DatePickerDialog(const QDateTime& initial, const QDateTime& minimum,
                                   const QDateTime& maximum, DateLanguage language, QWidget* context)
    : WheelPickerCard(context), m_model(initial, minimum, maximum), m_locale(localeOf(language)),
      m_year(new WheelColumn(QStringLiteral("pickerYear"), card())),
      m_month(new WheelColumn(QStringLiteral("pickerMonth"), card())),
      m_day(new WheelColumn(QStringLiteral("pickerDay"), card())) {
    setObjectName(QStringLiteral("datePickerDialog"));
    const Languages& texts = Languages::of(context);
    setAccessibleName(texts.accessibleDatePicker());
    m_year->setAccessibleName(texts.accessibleYear());
    m_month->setAccessibleName(texts.accessibleMonth());
    m_day->setAccessibleName(texts.accessibleDay());
    QHBoxLayout* wheels = layOutCard(language, {m_year, m_month, m_day});
    wheels->addWidget(m_year);
    wheels->addWidget(m_month, 1);
    wheels->addWidget(m_day);

    connect(m_year, &WheelColumn::stepRequested, this,
            [this](int places) { turn(&DatePickerModel::stepYear, places); });
    connect(m_month, &WheelColumn::stepRequested, this,
            [this](int places) { turn(&DatePickerModel::stepMonth, places); });
    connect(m_day, &WheelColumn::stepRequested, this,
            [this](int places) { turn(&DatePickerModel::stepDay, places); });
    showModel();
}

// Takes the step as a member pointer so that the three wheels share one path. A step that returns
// false leaves the wheels as they are and emits nothing.
void DatePickerDialog::turn(bool (DatePickerModel::*step)(int), int places) {
    if (!(m_model.*step)(places))
        return;
    showModel();
    emit dateChanged(m_model.date());
}

// Refills all three wheels, whichever one was turned, because the model is asked anew for the
// lists as well as the date.
void DatePickerDialog::showModel() {
    const QDate date = m_model.date();
    QStringList years;
    const QList<int> yearValues = m_model.years();
    for (const int year : yearValues)
        years << QString::number(year);
    // The wheel wants a position in the list, not the value: with the years 2023, 2024 and 2025
    // and a date in 2024 it gets 1.
    m_year->setEntries(years, int(yearValues.indexOf(date.year())));

    QStringList months;
    const QList<int> monthValues = m_model.months();
    for (const int month : monthValues)
        months << m_locale.standaloneMonthName(month, QLocale::LongFormat);
    m_month->setEntries(months, int(monthValues.indexOf(date.month())));

    QStringList days;
    const QList<int> dayValues = m_model.days();
    // Two digits, padded with a zero: day 7 shows as 07.
    for (const int day : dayValues)
        days << QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
    m_day->setEntries(days, int(dayValues.indexOf(date.day())));
}

// Does nothing on a hidden dialog, so a confirmation arriving after it was hidden reports no date.
void DatePickerDialog::confirm() {
    if (isHidden())
        return;
    const QDateTime chosen = m_model.confirmed();
    accept();
    emit dateConfirmed(chosen);
}

} // namespace merova
