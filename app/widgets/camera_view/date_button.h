#pragma once

#include "state/camera_view/recording_days.h"

#include <QDateTime>
#include <QPointer>
#include <QPushButton>

namespace merova {

class DatePickerDialog;

// The outlined button under the day strip: a calendar icon and the displayed day ("MMMM dd"). It
// opens the date picker at the current moment, bounded by the first and last recorded day, and
// reports the confirmed date; a dismissed picker reports nothing.
class DateButton final : public QPushButton {
    Q_OBJECT
public:
    explicit DateButton(QWidget* parent = nullptr);
    // Closes a picker still open.
    ~DateButton() override;

    void setChoice(const QDateTime& displayedDay, const QDateTime& firstDay, const QDateTime& lastDay,
                   DateLanguage language, const QLocale& locale);

    // The picker on screen, if any.
    DatePickerDialog* picker() const;
    void openPicker();

signals:
    void dateConfirmed(const QDateTime& date);

private:
    QDateTime m_firstDay;
    QDateTime m_lastDay;
    DateLanguage m_language = DateLanguage::English;
    QPointer<DatePickerDialog> m_picker;
};

} // namespace merova
