#pragma once

#include <QAccessible>

class QWidget;

namespace merova {

// Gives a plain widget the role a screen reader should announce it by (a wheel of a picker as a
// spin box, a wall tile as an item of the wall's list) in place of a bare container's. Call it
// before the widget is first shown.
void setAccessibleRole(QWidget& widget, QAccessible::Role role);

} // namespace merova
