#pragma once

#include "state/camera_view/recording_days.h"
#include "widgets/wheel_picker_card.h"

#include <QDate>
#include <QDateTime>

namespace merova {

// A date picker drawn over the window: year, month and day wheels kept between a first and a last
// day, with the month names of its language, a cancel and a confirm button. It works by keyboard
// alone: the arrows turn the focused wheel, Tab moves on, Enter confirms and Escape cancels. It
// reports each turn of a wheel and, on confirmation, the chosen date (see DatePickerModel); it
// deletes itself once closed.
class DatePickerDialog final : public WheelPickerCard {
    Q_OBJECT
public:
    DatePickerDialog(const QDateTime& initial, const QDateTime& minimum, const QDateTime& maximum,
                     DateLanguage language, QWidget* context);

    const DatePickerModel& model() const { return m_model; }
    WheelColumn* yearColumn() const { return m_year; }
    WheelColumn* monthColumn() const { return m_month; }
    WheelColumn* dayColumn() const { return m_day; }

    void confirm() override;

signals:
    void dateChanged(const QDate& date);
    void dateConfirmed(const QDateTime& date);

private:
    void turn(bool (DatePickerModel::*step)(int), int places);
    void showModel();

    DatePickerModel m_model;
    QLocale m_locale;
    WheelColumn* m_year;
    WheelColumn* m_month;
    WheelColumn* m_day;
};

} // namespace merova
