/*
 * Brings the window to its starting state in two steps: size and place at once, showing it on a
 * later turn of the event loop.
 */
#include "utilities/window_preparation.h"

#include <QPointer>
#include <QTimer>

namespace merova {

void WindowPreparation::run(WindowManager& windowManager) {
    prepare(windowManager);
    // The manager is also the timer's context, so the call is dropped if it is destroyed first.
    // The window appears only once the event loop runs.
    QTimer::singleShot(0, &windowManager, [manager = QPointer<WindowManager>(&windowManager)] {
        if (manager)
            ready(*manager);
    });
}

void WindowPreparation::prepare(WindowManager& windowManager) {
    windowManager.setTitleBarNormal();
    windowManager.leaveFullScreenMaximizedMinimized();
    windowManager.setSize(kWindowSize);
    // Comes after setSize(), since the centred position depends on the size.
    windowManager.centerOnCursorScreen();
    windowManager.setMinimumSize(kWindowSize);
    windowManager.setSkipTaskbar(false);
}

void WindowPreparation::ready(WindowManager& windowManager) {
    windowManager.show();
    windowManager.focus();
    windowManager.setTitle(kWindowTitle);
}

} // namespace merova
