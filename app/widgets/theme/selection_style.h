#pragma once

class QAbstractButton;
class QString;

namespace merova {

// Gives a button the style sheet of its selection state, but only when that state changes: a new
// style sheet repolishes the button, and pages render on every change of their state.
void applySelectionStyle(QAbstractButton& button, bool selected, QString (*styleFor)(bool selected));

} // namespace merova
