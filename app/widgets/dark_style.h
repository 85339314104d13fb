#pragma once

#include <QString>

namespace merova {

// Style sheets for controls that sit on the black pages, where the light default look shows as a
// white block.

// A flat tool button: no frame, a faint light wash under the mouse and while pressed, a blue ring
// with the keyboard focus.
QString darkToolButtonStyle();

// A slim grey scroll bar on a black track, without arrow buttons.
QString darkScrollBarStyle();

} // namespace merova
