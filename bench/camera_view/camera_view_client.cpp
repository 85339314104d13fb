// The client's side of the camera-view benchmark: the video player plug-in's library makes the
// player and the video output plug-in its surface, as the camera page uses them.
#include "camera_view_run.h"

#include "plugins/video_output/mpv_video_output.h"
#include "plugins/video_player/mpv_player.h"
#include "plugins/video_player/mpv_video_player_library.h"

#include <cstdint>

namespace {

using namespace merova;
using merova::bench::CameraSide;

class EngineSurfaceSide final : public CameraSide {
public:
    EngineSurfaceSide() { m_library.ensureInitialized(); }
    ~EngineSurfaceSide() override {
        if (m_player)
            m_player->dispose();
    }

    QWidget* open(QWidget& window, const QString& url) override {
        m_player = m_library.createPlayer();
        m_player->open(url);
        m_player->play();
        // The window owns the surface from here on; it goes before the player.
        return m_output.createSurface(*m_player, &window).release();
    }
    std::optional<long long> droppedFrames() const override {
        auto* player = qobject_cast<MpvPlayer*>(m_player.get());
        if (!player || !player->handle())
            return std::nullopt;
        long long total = 0;
        for (const char* name : {"frame-drop-count", "decoder-frame-drop-count"}) {
            std::int64_t count = 0;
            if (player->mpv()->getProperty(player->handle(), name, MPV_FORMAT_INT64, &count) < 0)
                return std::nullopt;
            total += count;
        }
        return total;
    }
    QString renderPath() const override { return m_output.renderPath(); }

private:
    MpvVideoPlayerLibrary m_library;
    MpvVideoOutput m_output;
    std::unique_ptr<VideoPlayer> m_player;
};

// The one place that says what "the client" is; the camera page takes its place once it lands.
std::unique_ptr<CameraSide> makeClientSide() {
    return std::make_unique<EngineSurfaceSide>();
}

} // namespace

int main(int argc, char** argv) {
    return merova::bench::runCameraView(argc, argv, &makeClientSide);
}
