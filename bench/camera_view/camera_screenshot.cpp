// Saves a picture of the camera view filled from a running service, after it has settled:
// camera_screenshot API_BASE TOKEN tr|en ASSETS_FOLDER CAMERA_ID black|live|live-info|confirm OUT.png
//   black      the view before (or without) the camera record: pass an id the service does not know
//   live       the live picture with the badges, the recording span and the name
//   live-info  the live picture with the information panel open
//   confirm    the question of the broadcast toggle's "Passive" over the information panel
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
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>

namespace {

void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList arguments = QApplication::arguments();
    const QStringList modes{QStringLiteral("black"), QStringLiteral("live"), QStringLiteral("live-info"),
                            QStringLiteral("confirm")};
    if (arguments.size() != 8 || !modes.contains(arguments[6])) {
        std::fprintf(stderr, "usage: camera_screenshot API_BASE TOKEN tr|en ASSETS_FOLDER CAMERA_ID "
                             "black|live|live-info|confirm OUT.png\n");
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
    if (mode == QStringLiteral("live-info") || mode == QStringLiteral("confirm")) {
        page->bottomBar()->cameraInfoButton()->click();
        page->videoCard()->infoPanel()->finishSlide();
    }
    if (mode == QStringLiteral("confirm"))
        page->videoCard()->infoContent()->broadcastToggle()->segment(0)->click();
    settle(1000);
    return navigator.grab().save(arguments[7]) ? 0 : 1;
}
