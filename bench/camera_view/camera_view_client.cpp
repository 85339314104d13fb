// The client's side of the camera-view benchmark: the real camera page, pushed as the home screen's
// camera tile pushes it, in a navigator with the application context, a store holding the token
// and the video plug-ins registered as the host registers them. With a clip's file, the clip player
// instead, pushed as the clips table's play button pushes it.
#include "camera_view_run.h"
#include "client_session.h"
#include "playback_restart_watch.h"

#include "plugins/video_player/mpv_player.h"
#include "screens/camera_view/camera_detail_page.h"
#include "screens/watch_clip_screen.h"
#include "widgets/navigator.h"

#include <QDateTime>
#include <QLibrary>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using namespace merova;
using merova::bench::CameraSide;
using merova::bench::CameraTarget;
using merova::bench::MpvClientCalls;
using merova::bench::PlaybackRestartWatch;

// With MEROVA_BENCH_ZOOM set (a factor), the picture is zoomed that far on its top left corner once
// the first picture is reported, as a user's wheel would.
void zoomWhenShown(PlaybackSession& playback) {
    const double factor = qEnvironmentVariable("MEROVA_BENCH_ZOOM").toDouble();
    if (factor <= 1)
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        &playback, &PlaybackSession::playbackReported, &playback,
        [&playback, factor, connection](bool playing) {
            if (!playing)
                return;
            QObject::disconnect(*connection);
            playback.zoom().zoomAt(std::log(factor) / std::log(VideoZoom::kNotchFactor), QPointF(0, 0));
            std::fprintf(stderr, "camera_view_client: zoomed %.2fx, showing %.3f of the width\n",
                         playback.zoom().factor(), playback.zoom().visibleRect().width());
        });
}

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
        m_navigator = m_session.startForRun(window, target.apiBase, QString::fromUtf8(target.token));
    }

    void open(QWidget&, const CameraTarget& target, Shown shown, Failed failed) override {
        if (!target.clipUrl.isEmpty())
            return openClip(target.clipUrl, std::move(shown), std::move(failed));
        auto owned = std::make_unique<CameraDetailPage>(target.cameraId);
        m_page = owned.get();
        m_navigator->pushDialogPage(std::move(owned));
        if (!m_page->surface())
            return failed("the camera page has no surface");
        auto* player = qobject_cast<MpvPlayer*>(&m_page->state().playback().surfacePlayer());
        if (!player)
            return failed("the camera page plays without libmpv");
        m_player = player;
        zoomWhenShown(m_page->state().playback());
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
        return m_player ? merova::bench::droppedFrames(*m_player) : std::nullopt;
    }

    QString renderPath() const override { return merova::bench::videoRenderPath(); }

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
        m_player = qobject_cast<MpvPlayer*>(&screen->state().playback().surfacePlayer());
        if (!m_player)
            return failed("the clip player plays without libmpv");
        zoomWhenShown(screen->state().playback());
        shown(*screen->surface());
    }

    merova::bench::ClientSession m_session;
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
