#pragma once

#include "state/camera_view/recording_days.h"
#include "widgets/modal_overlay.h"

#include <QList>

class QHBoxLayout;
class QPushButton;

namespace merova {

class WheelColumn;

// What the date and the time pickers have in common: a cancel and a confirm button above a row of
// wheels, Tab going through the wheels and then the buttons, Enter confirming from anywhere but a
// button, and deletion once closed.
class WheelPickerCard : public ModalOverlay {
    Q_OBJECT
public:
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

    // Closes the picker and reports what was chosen; does nothing once it is closed.
    virtual void confirm() = 0;

protected:
    explicit WheelPickerCard(QWidget* context);

    // Makes the buttons in the picker's language and lays the card out around the wheels, which
    // take Tab in the order given. Returns the row the wheels go into, in the same order.
    QHBoxLayout* layOutCard(DateLanguage language, const QList<WheelColumn*>& wheels);

    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* m_cancel = nullptr;
    QPushButton* m_confirm = nullptr;
};

} // namespace merova
