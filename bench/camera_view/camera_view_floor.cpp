// The floor of the camera-view benchmark: the same getSingleStream request, then the bare libmpv
// floor drawing into a plain widget by the client's render path, of the size the client's card
// showed the picture at (centred in the same window).
// With a clip's file it loads that file at once, with no request before.
// camera_view_floor software|opengl WIDTHxHEIGHT API_BASE TOKEN CAMERA_ID SECONDS RECORDED_MOMENT
//                   [CLIP_URL]
#include "camera_view_run.h"
#include "floor_core.h"
#include "playback_restart_watch.h"

#include <QLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

using merova::bench::CameraSide;
using merova::bench::FloorCore;

QString g_path = QStringLiteral("software");
QSize g_pictureSize(805, 453);

// The same getSingleStream request, then one libmpv core with its default options. A recorded
// moment is picked as plainly: two GETs of its playlist, then the core loads it.
class FloorSide final : public CameraSide {
public:
    void prepare(QWidget&, const merova::bench::CameraTarget&) override {}
    void open(QWidget& window, const merova::bench::CameraTarget& target, Shown shown,
              Failed failed) override {
        // The core is made when the camera is opened, as the client makes its player then.
        m_core = FloorCore::create();
        if (!m_core)
            return failed("mpv_create failed");
        if (!target.clipUrl.isEmpty()) {
            QWidget* widget = makeSurface(window);
            m_core->load(target.clipUrl);
            widget->show();
            return shown(*widget);
        }
        merova::bench::requestLiveUrl(m_network, target, &window,
                                      [this, &window, shown = std::move(shown),
                                       failed = std::move(failed)](std::optional<QString> url) {
                                          if (!url)
                                              return failed("getSingleStream gave no live URL");
                                          m_liveUrl = *url;
                                          QWidget* widget = makeSurface(window);
                                          m_core->load(m_liveUrl);
                                          widget->show();
                                          shown(*widget);
                                      });
    }
    void pickRecorded(qint64 moment) override {
        m_pickedUrl = merova::bench::recordedPlaylistUrl(m_liveUrl, moment);
        m_restartWatch = std::make_unique<merova::bench::PlaybackRestartWatch>(
            m_core->handle(),
            merova::bench::MpvClientCalls{&mpv_create_client, &mpv_wait_event, &mpv_destroy});
        getPicked(2);
    }
    bool playsPickedMedia() override { return m_restartWatch && m_restartWatch->restarted(); }
    std::optional<long long> droppedFrames() const override {
        return m_core ? m_core->droppedFrames() : std::nullopt;
    }
    QString renderPath() const override { return g_path; }

private:
    // A widget of the render path, laid out in the window.
    QWidget* makeSurface(QWidget& window) {
        QWidget* widget = m_core->makeSurface(g_path, window);
        widget->setFixedSize(g_pictureSize);
        window.layout()->addWidget(widget);
        window.layout()->setAlignment(widget, Qt::AlignCenter);
        return widget;
    }
    // Plain GETs one after the other, then the load; whatever they answer.
    void getPicked(int left) {
        if (left == 0)
            return m_core->load(m_pickedUrl);
        QNetworkRequest request{QUrl(m_pickedUrl)};
        request.setTransferTimeout(10000);
        QNetworkReply* reply = m_network.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, left] {
            reply->deleteLater();
            getPicked(left - 1);
        });
    }

    // Declared first: the watch's client of the core goes before the core.
    std::unique_ptr<FloorCore> m_core;
    QNetworkAccessManager m_network;
    QString m_liveUrl;
    QString m_pickedUrl;
    std::unique_ptr<merova::bench::PlaybackRestartWatch> m_restartWatch;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: camera_view_floor software|opengl WIDTHxHEIGHT API_BASE TOKEN CAMERA_ID SECONDS "
                   "RECORDED_MOMENT [CLIP_URL]\n",
                   stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "opengl") == 0)
        g_path = QStringLiteral("opengl");
    g_pictureSize = merova::bench::sizeFromText(argv[2]).value_or(g_pictureSize);
    return merova::bench::runCameraViewAfter(
        2, argc, argv, []() -> std::unique_ptr<CameraSide> { return std::make_unique<FloorSide>(); });
}
