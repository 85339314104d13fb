/*
 * Returns fixed style sheet texts for tool buttons and vertical scroll bars on dark pages.
 */
#include "widgets/dark_style.h"

namespace merova {

// The pressed rule must follow the hover rule: a button pressed under the mouse matches both, and
// the later one wins.
QString darkToolButtonStyle() {
    return QStringLiteral("QToolButton { background: transparent; border: none; border-radius: 4px; }"
                          "QToolButton:hover { background: rgba(255, 255, 255, 28); }"
                          "QToolButton:pressed { background: rgba(255, 255, 255, 56); }"
                          "QToolButton:focus { border: 1px solid #2196F3; }");
}

// The minimum handle height keeps it easy to grab on long pages, and the zero line heights remove
// the arrow buttons.
QString darkScrollBarStyle() {
    return QStringLiteral(
        "QScrollBar:vertical { background: black; width: 10px; margin: 0px; border: none; }"
        "QScrollBar::handle:vertical { background: #5a5a5a; min-height: 32px; border-radius: 4px;"
        " margin: 1px; }"
        "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed { background: #8a8a8a; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; border: none; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
}

} // namespace merova
