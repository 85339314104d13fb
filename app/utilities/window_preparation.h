#pragma once

#include "engine/window_manager.h"

#include <QSize>
#include <QString>

namespace merova {

// The main window's set-up at start: 1280 x 720 frame included, centred on the monitor under the
// cursor, never smaller than that, in the taskbar, then shown, focused and titled.
class WindowPreparation final {
public:
    static inline const QSize kWindowSize{1280, 720};
    static inline const QString kWindowTitle = QStringLiteral("Merova AI");

    // Runs the preparation now and the ready step (show, focus, title) on the next event-loop turn.
    static void run(WindowManager& windowManager);
    static void prepare(WindowManager& windowManager);
    static void ready(WindowManager& windowManager);
};

} // namespace merova
