#pragma once

#include "state/camera_view/recording_days.h"
#include "widgets/wheel_picker_card.h"

#include <QTime>

namespace merova {

// A time picker drawn over the window: an hour wheel (00-23) and a minute wheel (00-59), a cancel
// and a confirm button. It works by keyboard alone: the arrows turn the focused wheel, Tab moves
// on, Enter confirms and Escape cancels. It reports each turn of a wheel and, on confirmation, the
// chosen time (seconds zero); it deletes itself once closed.
class TimePickerDialog final : public WheelPickerCard {
    Q_OBJECT
public:
    TimePickerDialog(const QTime& initial, DateLanguage language, QWidget* context);

    QTime time() const { return m_time; }
    WheelColumn* hourColumn() const { return m_hour; }
    WheelColumn* minuteColumn() const { return m_minute; }

    void confirm() override;

signals:
    void timeChanged(const QTime& time);
    void timeConfirmed(const QTime& time);

private:
    // Moves the hour or the minute by the places asked, as far as the wheel's ends.
    void turn(bool hours, int places);
    void showTime();

    QTime m_time;
    WheelColumn* m_hour;
    WheelColumn* m_minute;
};

} // namespace merova
