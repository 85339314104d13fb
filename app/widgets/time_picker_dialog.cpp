/*
 * Keeps one time, m_time, and lets two wheels change it. A wheel asks for a step through
 * stepRequested; turn() limits it, stores the result, fills both wheels again through showTime()
 * and emits timeChanged. confirm() closes the card before it emits timeConfirmed.
 */
#include "widgets/time_picker_dialog.h"

#include "languages/languages.h"
#include "state/clips/clip_creator_state.h"
#include "widgets/wheel_column.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace merova {

namespace {

QStringList paddedNumbers(int count) {
    QStringList texts;
    for (int n = 0; n < count; ++n)
        texts << padValue(n);
    return texts;
}

} // namespace

// Seconds are dropped, so 14:35:50 opens as 14:35, and an invalid time opens as 00:00.
TimePickerDialog::TimePickerDialog(const QTime& initial, DateLanguage language, QWidget* context)
    : WheelPickerCard(context),
      m_time(initial.isValid() ? QTime(initial.hour(), initial.minute()) : QTime(0, 0)),
      m_hour(new WheelColumn(QStringLiteral("pickerHour"), card())),
      m_minute(new WheelColumn(QStringLiteral("pickerMinute"), card())) {
    setObjectName(QStringLiteral("timePickerDialog"));
    setAccessibleName(Languages::of(context).accessibleTimePicker());
    m_hour->setAccessibleName(Languages::of(context).accessibleHour());
    m_minute->setAccessibleName(Languages::of(context).accessibleMinute());
    QHBoxLayout* wheels = layOutCard(language, {m_hour, m_minute});
    wheels->addWidget(m_hour);
    wheels->addWidget(new QLabel(QStringLiteral(":"), card()));
    wheels->addWidget(m_minute);

    connect(m_hour, &WheelColumn::stepRequested, this, [this](int places) { turn(true, places); });
    connect(m_minute, &WheelColumn::stepRequested, this, [this](int places) { turn(false, places); });
    showTime();
    m_hour->setFocus(Qt::OtherFocusReason);
}

// The wheels neither wrap nor carry into each other: 5 places on from hour 22 stops at 23, and
// minute 59 never moves the hour. A step that ends on the same time emits nothing.
void TimePickerDialog::turn(bool hours, int places) {
    const int hour = hours ? std::clamp(m_time.hour() + places, 0, 23) : m_time.hour();
    const int minute = hours ? m_time.minute() : std::clamp(m_time.minute() + places, 0, 59);
    const QTime turned(hour, minute);
    if (turned == m_time)
        return;
    m_time = turned;
    showTime();
    emit timeChanged(m_time);
}

void TimePickerDialog::showTime() {
    m_hour->setEntries(paddedNumbers(24), m_time.hour());
    m_minute->setEntries(paddedNumbers(60), m_time.minute());
}

// A card already hidden ignores a further confirm, so the time is reported once for each showing.
// It is copied before accept() runs.
void TimePickerDialog::confirm() {
    if (isHidden())
        return;
    const QTime chosen = m_time;
    accept();
    emit timeConfirmed(chosen);
}

} // namespace merova
