/*
 * Turns the routes by which a user dismisses a dialog into no-ops, leaving finish() to its owner.
 */
#include "widgets/persistent_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace merova {

PersistentDialog::PersistentDialog(QWidget* context, int cornerRadius)
    : ModalOverlay(context, cornerRadius) {}

void PersistentDialog::finish() {
    // Hides directly, because closeEvent() would refuse a close().
    hide();
    deleteLater();
}

void PersistentDialog::reject() {}

void PersistentDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    ModalOverlay::keyPressEvent(event);
}

void PersistentDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
}

} // namespace merova
