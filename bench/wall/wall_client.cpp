// The client's side of the wall benchmark: the real wall page with four cameras, pushed as the
// home screen pushes it, in a navigator with the application context, a store holding the token,
// the camera list loaded as the home screen loads it, and the video plug-ins registered as the
// host registers them. CAMERA_ID is the wall's four camera ids joined by commas. Prints the size
// of a tile ("tile_size: WxH") for the floor to play at.
// wall_client API_BASE TOKEN CAMERA_IDS SECONDS RECORDED_MOMENT
#include "camera_view_run.h"
#include "client_session.h"

#include "plugins/video_player/mpv_player.h"
#include "screens/wall_page.h"
#include "state/home/home_page_state.h"
#include "widgets/navigator.h"
#include "widgets/wall_tile.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

using namespace merova;
using merova::bench::CameraSide;
using merova::bench::CameraTarget;

class WallPageSide final : public CameraSide {
public:
    void prepare(QWidget& window, const CameraTarget& target) override {
        m_navigator = m_session.startForRun(window, target.apiBase, QString::fromUtf8(target.token));
        // The home screen has its camera list long before the wall is opened.
        m_home.openingLoad();
    }

    void open(QWidget&, const CameraTarget& target, Shown shown, Failed failed) override {
        if (AppContext::instance().catalog().cameras().isEmpty())
            return failed("the camera list did not arrive");
        WallSelection& wall = AppContext::instance().wall();
        wall.setLayout(WallLayout::fourUp());
        for (const QString& id : target.cameraId.split(QLatin1Char(',')))
            wall.add(id);
        auto owned = std::make_unique<WallPage>();
        m_page = owned.get();
        m_navigator->pushDialogPage(std::move(owned));
        if (m_page->tiles().size() != 4)
            return failed("the wall does not show four tiles");
        // Lays the page out now, so that the tiles have their size.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QSize tile = m_page->tiles().front()->surface()->size();
        std::printf("tile_size: %dx%d\n", tile.width(), tile.height());
        std::fflush(stdout);
        shown(*m_page->tiles().front()->surface());
    }

    // The wall has no recorded playback: nothing to pick, and nothing to wait for.
    void pickRecorded(qint64) override {}
    bool playsPickedMedia() override { return true; }

    std::optional<long long> droppedFrames() const override {
        if (!m_page)
            return std::nullopt;
        long long total = 0;
        for (int index = 0; index < m_page->state().tileCount(); ++index) {
            auto* player = qobject_cast<MpvPlayer*>(&m_page->state().playback(index).surfacePlayer());
            const auto dropped = player ? merova::bench::droppedFrames(*player) : std::nullopt;
            if (!dropped)
                return std::nullopt;
            total += *dropped;
        }
        return total;
    }

    QString renderPath() const override { return merova::bench::videoRenderPath(); }

private:
    merova::bench::ClientSession m_session;
    HomePageState m_home{Connectivity()};
    // Owned by the window.
    QPointer<Navigator> m_navigator;
    QPointer<WallPage> m_page;
};

} // namespace

int main(int argc, char** argv) {
    return merova::bench::runCameraView(
        argc, argv, []() -> std::unique_ptr<CameraSide> { return std::make_unique<WallPageSide>(); });
}
