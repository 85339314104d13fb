#pragma once

#include <Qt>

class QWidget;

namespace merova {

// Puts the window of a page in full screen and back, giving it back the states it had before
// (maximised, say). One per page that offers full screen.
class WindowFullScreen final {
public:
    bool isOn() const { return m_on; }
    // False when the window already was as asked.
    bool set(QWidget& page, bool on);

private:
    bool m_on = false;
    Qt::WindowStates m_statesBefore;
};

// A page over the home screen that shows video: black behind everything, focusable by the keyboard.
void makeBlackPage(QWidget& page);

} // namespace merova
