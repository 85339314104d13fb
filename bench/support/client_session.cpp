/*
 * Prepares process-wide state so that the client's screens can run inside a benchmark program, and
 * reads figures back from the player. Signing in fills the store and the global settings; the
 * video plug-ins go into the session's registrar, which is then handed to the screens. Starting a
 * run does both in that order and only then builds a navigator in the caller's window. Two free
 * functions report the dropped frames and the render path in use.
 */
#include "client_session.h"

#include "engine/video_player.h"
#include "helpers/secure_storage_helper.h"
#include "languages/localization_scope.h"
#include "plugins/registration.h"
#include "plugins/video_player/mpv_player.h"
#include "services/frame_module.h"
#include "services/remux_module.h"
#include "utilities/app_assets.h"
#include "utilities/app_constants.h"
#include "widgets/navigator.h"
#include "widgets/video_plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>

#include <cstdint>

namespace merova::bench {

void ClientSession::signIn(const QString& apiBase, const QString& token, const QString& language,
                           const QString& assetsFolder) {
    SecureStorageHelper::initialize(m_store.path());
    SecureStorageHelper::saveValue(StoreKeys::userToken, token);
    AppConstants::baseUrl = apiBase;
    AppConstants::languageCode = language;
    AppAssets::setRoot(assetsFolder);
    LocalizationScope::instance().setLocale(QLocale(language));
    // The application library finds its modules in its own folder, data/; these programs link the
    // library's code themselves, from bin/.
    const QString data = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    RemuxModule::setSharedFolder(data);
    FrameModule::setSharedFolder(data);
}

PluginRegistrar& ClientSession::useVideoPlugins() {
    registerVideoPlayerPlugin(m_registrar);
    registerVideoOutputPlugin(m_registrar);
    VideoPlugins::instance().use(m_registrar);
    return m_registrar;
}

Navigator* ClientSession::startForRun(QWidget& window, const QString& apiBase, const QString& token) {
    signIn(apiBase, token, QStringLiteral("en"),
           QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/assets")));
    if (auto* library = useVideoPlugins().find<VideoPlayerLibrary>())
        library->ensureInitialized();
    // The window is the parent and deletes the navigator, so the caller must not. The window must
    // already have a layout for it to be added to.
    auto* navigator = new Navigator(&window);
    navigator->replace(std::make_unique<QLabel>(QStringLiteral("Cameras")));
    window.layout()->addWidget(navigator);
    return navigator;
}

std::optional<long long> droppedFrames(const MpvPlayer& player) {
    if (!player.handle())
        return std::nullopt;
    long long total = 0;
    for (const char* name : {"frame-drop-count", "decoder-frame-drop-count"}) {
        std::int64_t count = 0;
        // One unreadable counter gives up the whole sum, so a partial total is not mistaken for a
        // full one; counts of 3 and 2 give 5.
        if (player.mpv()->getProperty(player.handle(), name, MPV_FORMAT_INT64, &count) < 0)
            return std::nullopt;
        total += count;
    }
    return total;
}

QString videoRenderPath() {
    VideoOutput* output = VideoPlugins::instance().output();
    return output ? output->renderPath() : QStringLiteral("none");
}

} // namespace merova::bench
