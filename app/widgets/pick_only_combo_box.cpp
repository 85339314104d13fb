/*
 * Replaces the combo box's wheel and key handling so that input on the closed box either opens the
 * list or is passed on.
 */
#include "widgets/pick_only_combo_box.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace merova {

bool PickOnlyComboBox::opensList(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Space:
    case Qt::Key_F4:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        return event.modifiers().testFlag(Qt::AltModifier);
    default:
        return false;
    }
}

void PickOnlyComboBox::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

// The base class is not called, since its handling would change the value.
void PickOnlyComboBox::keyPressEvent(QKeyEvent* event) {
    if (opensList(*event)) {
        showPopup();
        event->accept();
        return;
    }
    // Escape, Enter, Tab and the rest belong to the page.
    event->ignore();
}

} // namespace merova
