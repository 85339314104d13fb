// Saves a picture of the live wall filled from a running service, with the real video plug-ins,
// once every tile shows its picture or its failure:
// wall_screenshot API_BASE TOKEN tr|en ASSETS_FOLDER OUT.png [CAMERA_ID...]
// The cameras go on the wall in the order given; four make a 2x2 wall. With none, the wall shows the
// home screen's first camera on one tile. Exits with 3 when
// a tile is still connecting after the wait. With MEROVA_SHOT_ZOOM set (a factor), the first tile is
// zoomed that far around a point right of its middle, as a wheel over it would, just before the
// picture is taken: its overview and the zoom level show.
#include "client_session.h"

#include "screens/wall_page.h"
#include "state/app_context.h"
#include "state/home/home_page_state.h"
#include "widgets/navigator.h"

#include <QApplication>
#include <QDeadlineTimer>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Picture = merova::WallTileView::Picture;

// Runs the event loop until the condition holds or the time is up.
bool settleUntil(const std::function<bool()>& condition, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

void settle(int milliseconds) {
    settleUntil([] { return false; }, milliseconds);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 6) {
        std::fputs("usage: wall_screenshot API_BASE TOKEN tr|en ASSETS_FOLDER OUT.png [CAMERA_ID...]\n",
                   stderr);
        return 2;
    }
    merova::bench::ClientSession session;
    session.signIn(arguments[1], arguments[2], arguments[3], arguments[4]);
    session.useVideoPlugins();

    // The home screen's load, which the wall takes its cameras from.
    merova::HomePageState home{merova::Connectivity()};
    home.openingLoad();
    if (!settleUntil([] { return !merova::AppContext::instance().catalog().cameras().isEmpty(); }, 20000)) {
        std::fputs("wall_screenshot: the camera list did not arrive\n", stderr);
        return 3;
    }
    merova::WallSelection& wall = merova::AppContext::instance().wall();
    wall.setLayout(merova::WallLayout::single());
    for (const QString& id : arguments.mid(6))
        wall.add(id);

    merova::Navigator navigator;
    navigator.resize(1280, 720);
    navigator.replace(std::make_unique<QWidget>());
    auto owned = std::make_unique<merova::WallPage>();
    merova::WallPage* page = owned.get();
    navigator.pushDialogPage(std::move(owned));
    navigator.show();
    const auto settled = [page] {
        for (int index = 0; index < page->state().tileCount(); ++index) {
            if (page->state().tile(index).picture == Picture::Connecting)
                return false;
        }
        return true;
    };
    const bool reached = settleUntil(settled, 30000);
    settle(1500);
    const double zoom = qEnvironmentVariable("MEROVA_SHOT_ZOOM").toDouble();
    if (zoom > 1 && page->state().tileCount() > 0) {
        merova::VideoZoom& tileZoom = page->state().playback(0).zoom();
        const QSizeF view = tileZoom.viewSize();
        tileZoom.zoomAt(std::log(zoom) / std::log(merova::VideoZoom::kNotchFactor),
                        QPointF(view.width() * 0.7, view.height() * 0.4));
        settle(400);
    }
    const bool saved = navigator.grab().save(arguments[5]);
    if (!reached)
        std::fputs("wall_screenshot: a tile was still connecting\n", stderr);
    return reached ? (saved ? 0 : 1) : 3;
}
