/*
 * Saves a picture of the home screen filled from a running service, optionally after a search.
 * Sign-in comes before the page is built, and events are then pumped by hand until the cameras in
 * view have their pictures. A search text goes to the grid as a single key press, followed by the
 * same wait. The exit code is 2 for wrong arguments and 1 when the picture cannot be saved.
 */
#include "client_session.h"

#include "screens/home_page.h"
#include "widgets/camera_grid.h"
#include "widgets/loading_indicator_dialog.h"
#include "widgets/navigator.h"
#include "widgets/thumbnail_loader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 6 && arguments.size() != 7) {
        std::fprintf(stderr, "usage: home_screenshot API_BASE TOKEN tr|en ASSETS_FOLDER OUT.png [SEARCH]\n");
        return 2;
    }
    merova::bench::ClientSession session;
    session.signIn(arguments[1], arguments[2], arguments[3], arguments[4]);

    merova::Navigator navigator;
    navigator.resize(1280, 720);
    navigator.show();
    auto page = std::make_unique<merova::HomePage>();
    merova::HomePage* home = page.get();
    navigator.replace(std::move(page));

    // Until the cameras and the pictures in view are there, for at most 20 seconds.
    const auto settle = [home] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            const auto& tiles = home->grid()->tiles();
            const auto [first, last] = home->grid()->visibleRange();
            // An empty grid never counts as settled, so a search without a match waits the full 20
            // seconds.
            bool pictures = !tiles.isEmpty() && !merova::LoadingIndicatorDialog::instance().isDisplayed();
            // The range excludes its last index. A failed thumbnail counts as done, or one broken
            // picture would hold the loop to its limit.
            for (int i = first; pictures && i < last; ++i)
                pictures = merova::ThumbnailLoader::shared()->pixmap(tiles[i].thumbnail) ||
                           merova::ThumbnailLoader::shared()->hasFailed(tiles[i].thumbnail);
            if (pictures)
                break;
        }
        QApplication::processEvents();
    };
    settle();
    if (arguments.size() == 7) {
        // Typed on the grid, as a user starts a search.
        home->grid()->setFocus();
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, arguments[6]);
        QApplication::sendEvent(home->grid(), &typed);
        settle();
    }
    return navigator.grab().save(arguments[5]) ? 0 : 1;
}
