#pragma once

class QWidget;

namespace merova {

// Tells a screen reader whether the widget is busy (a progress dialog while its work runs): its
// accessible state carries busy, and a change is announced. Call it first before the widget is
// shown, so that its accessible interface is made by this module.
void setAccessibleBusy(QWidget& widget, bool busy);

} // namespace merova
