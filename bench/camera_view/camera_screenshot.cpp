// Saves a picture of the camera view filled from a running service, after it has settled:
// camera_screenshot API_BASE TOKEN tr|en ASSETS_FOLDER CAMERA_ID black|live|live-info|confirm|recorded
//                   OUT.png
//   black      the view before (or without) the camera record: pass an id the service does not know
//   live       the live picture with the badges, the recording span and the name
//   live-info  the live picture with the information panel open
//   confirm    the question of the recording toggle's "Passive" over the information panel (on a
//              recording camera: there the broadcast toggle only answers that recording goes first)
//   recorded   recorded playback of a moment five minutes before the end of the recording, picked
//              through the state as the timeline picks it, with the "Go Live" button
// Exits with 3 when the view did not get where the mode asks (no record, no recorded playback).
#include "engine/plugin_registrar.h"
#include "helpers/secure_storage_helper.h"
#include "languages/localization_scope.h"
#include "plugins/registration.h"
#include "screens/camera_bottom_bar.h"
#include "screens/camera_detail_page.h"
#include "screens/camera_info_panel.h"
#include "screens/camera_video_card.h"
#include "state/app_context.h"
#include "utilities/app_assets.h"
#include "utilities/app_constants.h"
#include "widgets/navigator.h"
#include "widgets/segmented_toggle.h"
#include "widgets/side_panel.h"
#include "widgets/video_plugins.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <functional>

namespace {

void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs the event loop until `done` holds or `milliseconds` have passed; says whether it held.
bool settleUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Picks a recorded moment as the timeline does and waits until the recording plays.
bool playRecorded(merova::CameraDetailPage& page) {
    merova::CameraDetailPageState& state = page.state();
    if (!settleUntil([&] { return state.recordingWindowUsable() && state.view().isPlaying; }, 10000))
        return false;
    const qint64 to = state.view().dvrTotalRange->model->to.value_or(0);
    state.setSelectedDvrPoint(QDateTime::fromSecsSinceEpoch(to - 300));
    // Recorded playback is on once the state has left live mode and the new file plays.
    if (!settleUntil([&] { return !state.view().isLiveMode && state.player().isPlaying(); }, 20000))
        return false;
    settle(1500);
    // The button blinks: the picture is taken while it is fully shown.
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(page.videoCard()->goLiveBox()->graphicsEffect());
    return page.videoCard()->goLiveButton()->isVisible() &&
           settleUntil([&] { return !fade || fade->opacity() > 0.95; }, 3000);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList arguments = QApplication::arguments();
    const QStringList modes{QStringLiteral("black"), QStringLiteral("live"), QStringLiteral("live-info"),
                            QStringLiteral("confirm"), QStringLiteral("recorded")};
    if (arguments.size() != 8 || !modes.contains(arguments[6])) {
        std::fprintf(stderr, "usage: camera_screenshot API_BASE TOKEN tr|en ASSETS_FOLDER CAMERA_ID "
                             "black|live|live-info|confirm|recorded OUT.png\n");
        return 2;
    }
    merova::AppContext context;
    QTemporaryDir store;
    merova::SecureStorageHelper::initialize(store.path());
    merova::SecureStorageHelper::saveValue(merova::StoreKeys::userToken, arguments[2]);
    merova::AppConstants::baseUrl = arguments[1];
    merova::AppConstants::languageCode = arguments[3];
    merova::AppAssets::setRoot(arguments[4]);
    merova::LocalizationScope::instance().setLocale(QLocale(arguments[3]));

    merova::PluginRegistrar registrar;
    merova::registerVideoPlayerPlugin(registrar);
    merova::registerVideoOutputPlugin(registrar);
    merova::VideoPlugins::instance().use(registrar);

    merova::Navigator navigator;
    navigator.resize(1280, 720);
    navigator.replace(std::make_unique<QWidget>());
    auto owned = std::make_unique<merova::CameraDetailPage>(arguments[5]);
    merova::CameraDetailPage* page = owned.get();
    navigator.pushDialogPage(std::move(owned));
    navigator.show();
    settle(4000);

    const QString& mode = arguments[6];
    if (mode == QStringLiteral("recorded")) {
        const bool recorded = playRecorded(*page);
        // At once: the "Go Live" button fades out again as its blink goes on.
        const bool saved = navigator.grab().save(arguments[7]);
        if (!recorded)
            std::fprintf(stderr, "camera_screenshot: no recorded playback\n");
        return recorded ? (saved ? 0 : 1) : 3;
    }
    if (mode == QStringLiteral("live-info") || mode == QStringLiteral("confirm")) {
        page->bottomBar()->cameraInfoButton()->click();
        page->videoCard()->infoPanel()->finishSlide();
    }
    if (mode == QStringLiteral("confirm"))
        page->videoCard()->infoContent()->recordingToggle()->segment(0)->click();
    settle(1000);
    return navigator.grab().save(arguments[7]) ? 0 : 1;
}
