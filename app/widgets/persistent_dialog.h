#pragma once

#include "widgets/modal_overlay.h"

namespace merova {

// A modal card over the window that the user cannot close: Escape, a close request and clicks on
// the dim layer around it do nothing. Its owner closes it with finish().
class PersistentDialog : public ModalOverlay {
    Q_OBJECT
public:
    explicit PersistentDialog(QWidget* context, int cornerRadius = 0);

    // Hides the dialog and deletes it on the next turn of the event loop.
    void finish();

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace merova
