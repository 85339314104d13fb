#include "widgets/focus_keeper.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace merova {

FocusKeeper::FocusKeeper(QWidget& page) : m_page(page) {
    connect(qApp, &QApplication::focusChanged, this, &FocusKeeper::onFocusChanged);
}

void FocusKeeper::onFocusChanged(QWidget* old, QWidget* now) {
    // A widget being deleted gives up the focus while its parents are still in place.
    if (now || !old || !m_page.isAncestorOf(old) || m_restoreQueued)
        return;
    m_restoreQueued = true;
    QTimer::singleShot(0, this, &FocusKeeper::restore);
}

void FocusKeeper::restore() {
    m_restoreQueued = false;
    // Another window or control may have taken the focus in the meantime.
    if (QApplication::focusWidget() || !m_page.isVisible() || !m_page.window()->isActiveWindow())
        return;
    m_page.setFocus(Qt::OtherFocusReason);
}

} // namespace merova
