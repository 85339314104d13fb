#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace merova {

class CameraDetailPageState;
class ClipCreatorState;
class DatePickerDialog;
class TimePickerDialog;

// The clip creator in its side panel: the clip's date with the date picker (bounded by the
// camera's first and last recorded day), the start and end times with their time pickers, and the
// button that asks for the clip. It renders the creator's state and hands every choice to it.
class ClipCreatorPanel final : public QWidget {
    Q_OBJECT
public:
    // Both must outlive the panel's use (the page owns them and the panel).
    ClipCreatorPanel(ClipCreatorState& creator, const CameraDetailPageState& camera,
                     QWidget* parent = nullptr);
    // Closes a picker still open.
    ~ClipCreatorPanel() override;

    void render();

    QPushButton* dateButton() const { return m_date; }
    QPushButton* startTimeButton() const { return m_start; }
    QPushButton* endTimeButton() const { return m_end; }
    QPushButton* createButton() const { return m_create; }
    // The pickers on screen, if any.
    DatePickerDialog* datePicker() const;
    TimePickerDialog* timePicker() const;

    void openDatePicker();
    void openTimePicker(bool start);

private:
    QPointer<ClipCreatorState> m_creator;
    const CameraDetailPageState& m_camera;
    QLabel* m_dateLabel;
    QLabel* m_startLabel;
    QLabel* m_endLabel;
    QPushButton* m_date;
    QPushButton* m_start;
    QPushButton* m_end;
    QPushButton* m_create;
    QPointer<DatePickerDialog> m_datePicker;
    QPointer<TimePickerDialog> m_timePicker;
};

} // namespace merova
