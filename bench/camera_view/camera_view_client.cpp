// The client's side of the camera-view benchmark: the real camera page, pushed as the home screen's
// camera tile pushes it, in a navigator with the application context, a store holding the token
// and the video plug-ins registered as the host registers them. With a clip's file, the clip player
// instead, pushed as the clips table's play button pushes it.
#include "camera_view_run.h"
#include "playback_restart_watch.h"

#include "engine/plugin_registrar.h"
#include "engine/video_player.h"
#include "helpers/secure_storage_helper.h"
#include "languages/localization_scope.h"
#include "plugins/registration.h"
#include "plugins/video_player/mpv_player.h"
#include "screens/camera_detail_page.h"
#include "screens/watch_clip_screen.h"
#include "state/app_context.h"
#include "utilities/app_assets.h"
#include "utilities/app_constants.h"
#include "widgets/navigator.h"
#include "widgets/video_plugins.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLibrary>
#include <QTemporaryDir>

#include <cstdint>

namespace {

using namespace merova;
using merova::bench::CameraSide;
using merova::bench::CameraTarget;
using merova::bench::MpvClientCalls;
using merova::bench::PlaybackRestartWatch;

// From the libmpv the player library has loaded already.
MpvClientCalls mpvClientCalls() {
    const QString name = QStringLiteral("mpv");
    return {reinterpret_cast<decltype(&mpv_create_client)>(QLibrary::resolve(name, 2, "mpv_create_client")),
            reinterpret_cast<decltype(&mpv_wait_event)>(QLibrary::resolve(name, 2, "mpv_wait_event")),
            reinterpret_cast<decltype(&mpv_destroy)>(QLibrary::resolve(name, 2, "mpv_destroy"))};
}

class CameraPageSide final : public CameraSide {
public:
    void prepare(QWidget& window, const CameraTarget& target) override {
        SecureStorageHelper::initialize(m_store.path());
        SecureStorageHelper::saveValue(StoreKeys::userToken, QString::fromUtf8(target.token));
        AppConstants::baseUrl = target.apiBase;
        AppConstants::languageCode = QStringLiteral("en");
        AppAssets::setRoot(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/assets")));
        LocalizationScope::instance().setLocale(QLocale(QStringLiteral("en")));
        registerVideoPlayerPlugin(m_registrar);
        registerVideoOutputPlugin(m_registrar);
        VideoPlugins::instance().use(m_registrar);
        // As the host does after its first frame: libmpv loads while the program settles.
        if (auto* library = m_registrar.find<VideoPlayerLibrary>())
            library->ensureInitialized();

        m_navigator = new Navigator(&window);
        // The home screen's stand-in shows a text, as the home screen does long before a tile is
        // pressed: the font database is not the camera page's to load.
        m_navigator->replace(std::make_unique<QLabel>(QStringLiteral("Cameras")));
        window.layout()->addWidget(m_navigator);
    }

    void open(QWidget&, const CameraTarget& target, Shown shown, Failed failed) override {
        if (!target.clipUrl.isEmpty())
            return openClip(target.clipUrl, std::move(shown), std::move(failed));
        auto owned = std::make_unique<CameraDetailPage>(target.cameraId);
        m_page = owned.get();
        m_navigator->pushDialogPage(std::move(owned));
        if (!m_page->surface())
            return failed("the camera page has no surface");
        auto* player = qobject_cast<MpvPlayer*>(&m_page->state().player());
        if (!player)
            return failed("the camera page plays without libmpv");
        m_player = player;
        // The watch's client of the core goes before the core.
        QObject::connect(player, &MpvPlayer::aboutToRelease, m_page, [this] {
            if (m_restartWatch)
                m_restartWatch->release();
        });
        shown(*m_page->surface());
    }

    void pickRecorded(qint64 moment) override {
        if (!m_page)
            return;
        m_restartWatch =
            std::make_unique<PlaybackRestartWatch>(m_player ? m_player->handle() : nullptr, mpvClientCalls());
        m_page->state().setSelectedDvrPoint(QDateTime::fromSecsSinceEpoch(moment));
    }

    bool playsPickedMedia() override { return m_restartWatch && m_restartWatch->restarted(); }

    std::optional<long long> droppedFrames() const override {
        if (!m_player || !m_player->handle())
            return std::nullopt;
        long long total = 0;
        for (const char* name : {"frame-drop-count", "decoder-frame-drop-count"}) {
            std::int64_t count = 0;
            if (m_player->mpv()->getProperty(m_player->handle(), name, MPV_FORMAT_INT64, &count) < 0)
                return std::nullopt;
            total += count;
        }
        return total;
    }

    QString renderPath() const override {
        VideoOutput* output = VideoPlugins::instance().output();
        return output ? output->renderPath() : QStringLiteral("none");
    }

    ~CameraPageSide() override {
        if (m_restartWatch)
            m_restartWatch->release();
    }

private:
    void openClip(const QString& fileUrl, Shown shown, Failed failed) {
        auto owned = std::make_unique<WatchClipScreen>(fileUrl);
        WatchClipScreen* screen = owned.get();
        m_navigator->pushDialogPage(std::move(owned));
        if (!screen->surface())
            return failed("the clip player has no surface");
        m_player = qobject_cast<MpvPlayer*>(&screen->state().player());
        if (!m_player)
            return failed("the clip player plays without libmpv");
        shown(*screen->surface());
    }

    AppContext m_context;
    QTemporaryDir m_store;
    PluginRegistrar m_registrar;
    // Owned by the window.
    QPointer<Navigator> m_navigator;
    QPointer<CameraDetailPage> m_page;
    QPointer<MpvPlayer> m_player;
    std::unique_ptr<PlaybackRestartWatch> m_restartWatch;
};

std::unique_ptr<CameraSide> makeClientSide() {
    return std::make_unique<CameraPageSide>();
}

} // namespace

int main(int argc, char** argv) {
    return merova::bench::runCameraView(argc, argv, &makeClientSide);
}
