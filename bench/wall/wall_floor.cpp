// The floor of the wall benchmark: the wall's four cameras in one process, each with the same
// getSingleStream request and its own bare libmpv core drawing into a plain widget of a wall tile's
// size by the client's render path, the four widgets in a 2x2 grid.
// wall_floor software|opengl WIDTHxHEIGHT API_BASE TOKEN CAMERA_IDS SECONDS RECORDED_MOMENT
// (CAMERA_IDS joined by commas)
#include "camera_view_run.h"
#include "floor_core.h"

#include <QGridLayout>
#include <QNetworkAccessManager>
#include <QPointer>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using merova::bench::CameraSide;
using merova::bench::CameraTarget;
using merova::bench::FloorCore;

QString g_path = QStringLiteral("software");
QSize g_tileSize(640, 360);

// The getSingleStream requests, then one libmpv core per camera into one widget of the tile's size.
class FloorSide final : public CameraSide {
public:
    void prepare(QWidget&, const CameraTarget&) override {}
    void open(QWidget& window, const CameraTarget& target, Shown shown, Failed failed) override {
        const QStringList cameras = target.cameraId.split(QLatin1Char(','));
        m_grid = new QWidget(&window);
        auto* grid = new QGridLayout(m_grid);
        grid->setContentsMargins(0, 0, 0, 0);
        window.layout()->addWidget(m_grid);
        window.layout()->setAlignment(m_grid, Qt::AlignCenter);
        m_urls.resize(cameras.size());
        m_waiting = int(cameras.size());
        for (int index = 0; index < cameras.size(); ++index) {
            CameraTarget one = target;
            one.cameraId = cameras[index];
            merova::bench::requestLiveUrl(m_network, one, &window,
                                          [this, index, shown, failed](std::optional<QString> url) {
                                              if (!url)
                                                  return failed("getSingleStream gave no live URL");
                                              m_urls[index] = *url;
                                              if (--m_waiting == 0)
                                                  play(std::move(shown), std::move(failed));
                                          });
        }
    }
    // The wall has no recorded playback: nothing to pick, and nothing to wait for.
    void pickRecorded(qint64) override {}
    bool playsPickedMedia() override { return true; }
    std::optional<long long> droppedFrames() const override {
        if (m_cores.empty())
            return std::nullopt;
        long long total = 0;
        for (const auto& core : m_cores) {
            const auto dropped = core->droppedFrames();
            if (!dropped)
                return std::nullopt;
            total += *dropped;
        }
        return total;
    }
    QString renderPath() const override { return g_path; }
    ~FloorSide() override {
        // The surfaces go before their cores.
        delete m_grid;
    }

private:
    void play(Shown shown, Failed failed) {
        auto* grid = static_cast<QGridLayout*>(m_grid->layout());
        QWidget* first = nullptr;
        for (int index = 0; index < int(m_urls.size()); ++index) {
            auto core = FloorCore::create();
            if (!core)
                return failed("mpv_create failed");
            QWidget* widget = core->makeSurface(g_path, *m_grid);
            widget->setFixedSize(g_tileSize);
            grid->addWidget(widget, index / 2, index % 2);
            core->load(m_urls[index]);
            widget->show();
            first = first ? first : widget;
            m_cores.push_back(std::move(core));
        }
        shown(*first);
    }

    std::vector<std::unique_ptr<FloorCore>> m_cores;
    QNetworkAccessManager m_network;
    std::vector<QString> m_urls;
    int m_waiting = 0;
    // Owned by the window; deleted with the side when the window outlives it.
    QPointer<QWidget> m_grid;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: wall_floor software|opengl WIDTHxHEIGHT API_BASE TOKEN CAMERA_IDS SECONDS "
                   "RECORDED_MOMENT\n",
                   stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "opengl") == 0)
        g_path = QStringLiteral("opengl");
    g_tileSize = merova::bench::sizeFromText(argv[2]).value_or(g_tileSize);
    return merova::bench::runCameraViewAfter(
        2, argc, argv, []() -> std::unique_ptr<CameraSide> { return std::make_unique<FloorSide>(); });
}
