#include "widgets/loading_indicator_dialog.h"

namespace merova {

LoadingIndicatorDialog& LoadingIndicatorDialog::instance() {
    static LoadingIndicatorDialog dialog;
    return dialog;
}

void LoadingIndicatorDialog::show(QWidget*) { m_isDisplayed = true; }

void LoadingIndicatorDialog::dismiss() { m_isDisplayed = false; }

void LoadingIndicatorDialog::resetForTests() { instance().dismiss(); }

} // namespace merova
