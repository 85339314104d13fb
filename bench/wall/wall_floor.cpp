// The floor of the wall benchmark: one camera's live playlist (the same getSingleStream request)
// played by the bare libmpv floor into one plain widget of a wall tile's size, by the client's
// render path.
// wall_floor software|opengl WIDTHxHEIGHT API_BASE TOKEN CAMERA_ID SECONDS RECORDED_MOMENT
#include "camera_view_run.h"
#include "floor_core.h"

#include <QLayout>
#include <QNetworkAccessManager>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

using merova::bench::CameraSide;
using merova::bench::FloorCore;

QString g_path = QStringLiteral("software");
QSize g_tileSize(640, 360);

// The getSingleStream request, then one libmpv core into one widget of the tile's size.
class FloorSide final : public CameraSide {
public:
    void prepare(QWidget&, const merova::bench::CameraTarget&) override {}
    void open(QWidget& window, const merova::bench::CameraTarget& target, Shown shown,
              Failed failed) override {
        m_core = FloorCore::create();
        if (!m_core)
            return failed("mpv_create failed");
        merova::bench::requestLiveUrl(m_network, target, &window,
                                      [this, &window, shown = std::move(shown),
                                       failed = std::move(failed)](std::optional<QString> url) {
                                          if (!url)
                                              return failed("getSingleStream gave no live URL");
                                          QWidget* widget = m_core->makeSurface(g_path, window);
                                          widget->setFixedSize(g_tileSize);
                                          window.layout()->addWidget(widget);
                                          window.layout()->setAlignment(widget, Qt::AlignCenter);
                                          m_core->load(*url);
                                          widget->show();
                                          shown(*widget);
                                      });
    }
    // The wall has no recorded playback: nothing to pick, and nothing to wait for.
    void pickRecorded(qint64) override {}
    bool playsPickedMedia() override { return true; }
    std::optional<long long> droppedFrames() const override {
        return m_core ? m_core->droppedFrames() : std::nullopt;
    }
    QString renderPath() const override { return g_path; }

private:
    std::unique_ptr<FloorCore> m_core;
    QNetworkAccessManager m_network;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: wall_floor software|opengl WIDTHxHEIGHT API_BASE TOKEN CAMERA_ID SECONDS "
                   "RECORDED_MOMENT\n",
                   stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "opengl") == 0)
        g_path = QStringLiteral("opengl");
    const QList<QByteArray> size = QByteArray(argv[2]).split('x');
    if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0)
        g_tileSize = QSize(size[0].toInt(), size[1].toInt());
    return merova::bench::runCameraViewAfter(
        2, argc, argv, []() -> std::unique_ptr<CameraSide> { return std::make_unique<FloorSide>(); });
}
