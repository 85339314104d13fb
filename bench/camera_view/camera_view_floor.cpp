// The floor of the camera-view benchmark: the same getSingleStream request, then bare libmpv (linked
// directly, its default options) drawing into a plain widget by the client's render path: the
// software render API into a QImage painted with QPainter, or the OpenGL render API into a
// QOpenGLWidget. It renders as the client's surface does: render calls that do not wait for a
// frame's display time, frames handed over at that time, and on the software path the cheaper
// scaling profile; a floor that slept in its render calls would answer its own requests late.
// With a clip's file it loads that file at once, with no request before.
// camera_view_floor software|opengl API_BASE TOKEN CAMERA_ID SECONDS RECORDED_MOMENT [CLIP_URL]
#include "camera_view_run.h"
#include "playback_restart_watch.h"

#include <QImage>
#include <QLayout>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using merova::bench::CameraSide;

QString g_path = QStringLiteral("software");

// Repaints `widget` from libmpv's render update callback (a libmpv thread).
void requestRepaint(void* widget) {
    QMetaObject::invokeMethod(static_cast<QWidget*>(widget), qOverload<>(&QWidget::update),
                              Qt::QueuedConnection);
}

class SoftwareWidget final : public QWidget {
public:
    SoftwareWidget(mpv_handle* core, QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&m_context, core, params) < 0)
            m_context = nullptr;
        else
            mpv_render_context_set_update_callback(m_context, &requestRepaint, this);
        const char* applyProfile[] = {"apply-profile", "sw-fast", nullptr};
        mpv_command_async(core, 0, applyProfile);
    }
    ~SoftwareWidget() override {
        if (m_context)
            mpv_render_context_free(m_context);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!m_context)
            return painter.fillRect(rect(), Qt::black);
        if (m_frame.size() != size())
            m_frame = QImage(size(), QImage::Format_RGB32);
        if (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME || !m_rendered) {
            int dimensions[2] = {width(), height()};
            size_t stride = static_cast<size_t>(m_frame.bytesPerLine());
            int blockForTargetTime = 0;
            mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, dimensions},
                                         {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},
                                         {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                         {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
                                         {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
                                         {MPV_RENDER_PARAM_INVALID, nullptr}};
            m_rendered = mpv_render_context_render(m_context, params) >= 0;
        }
        painter.drawImage(0, 0, m_frame);
    }

private:
    mpv_render_context* m_context = nullptr;
    QImage m_frame;
    bool m_rendered = false;
};

class OpenGlWidget final : public QOpenGLWidget {
public:
    OpenGlWidget(mpv_handle* core, QWidget* parent) : QOpenGLWidget(parent), m_core(core) {}
    ~OpenGlWidget() override {
        makeCurrent();
        if (m_context)
            mpv_render_context_free(m_context);
        doneCurrent();
    }

protected:
    void initializeGL() override {
        mpv_opengl_init_params init{[](void*, const char* name) -> void* {
                                        auto* context = QOpenGLContext::currentContext();
                                        return context
                                                   ? reinterpret_cast<void*>(context->getProcAddress(name))
                                                   : nullptr;
                                    },
                                    nullptr};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
            {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&m_context, m_core, params) < 0)
            m_context = nullptr;
        else
            mpv_render_context_set_update_callback(m_context, &requestRepaint, this);
    }
    void paintGL() override {
        if (!m_context)
            return;
        mpv_opengl_fbo target{static_cast<int>(defaultFramebufferObject()), width(), height(), 0};
        int flipY = 1;
        int blockForTargetTime = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(m_context, params);
    }

private:
    mpv_handle* m_core;
    mpv_render_context* m_context = nullptr;
};

// The same getSingleStream request, then one libmpv core with its default options. A recorded
// moment is picked as plainly: two GETs of its playlist, then the core loads it.
class FloorSide final : public CameraSide {
public:
    ~FloorSide() override {
        m_restartWatch.reset();
        if (m_core)
            mpv_terminate_destroy(m_core);
    }

    void prepare(QWidget&, const merova::bench::CameraTarget&) override {}
    void open(QWidget& window, const merova::bench::CameraTarget& target, Shown shown,
              Failed failed) override {
        // The core is made when the camera is opened, as the client makes its player then.
        m_core = mpv_create();
        if (!m_core)
            return failed("mpv_create failed");
        for (const auto& [name, value] :
             {std::pair{"vo", "libmpv"}, {"ytdl", "no"}, {"config", "no"}, {"video-timing-offset", "0"}})
            mpv_set_option_string(m_core, name, value);
        mpv_initialize(m_core);
        if (!target.clipUrl.isEmpty()) {
            QWidget* widget = makeSurface(window);
            load(target.clipUrl);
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
                                          load(m_liveUrl);
                                          widget->show();
                                          shown(*widget);
                                      });
    }
    void pickRecorded(qint64 moment) override {
        m_pickedUrl = merova::bench::recordedPlaylistUrl(m_liveUrl, moment);
        m_restartWatch = std::make_unique<merova::bench::PlaybackRestartWatch>(
            m_core, merova::bench::MpvClientCalls{&mpv_create_client, &mpv_wait_event, &mpv_destroy});
        getPicked(2);
    }
    bool playsPickedMedia() override { return m_restartWatch && m_restartWatch->restarted(); }
    std::optional<long long> droppedFrames() const override {
        long long total = 0;
        for (const char* name : {"frame-drop-count", "decoder-frame-drop-count"}) {
            int64_t count = 0;
            if (mpv_get_property(m_core, name, MPV_FORMAT_INT64, &count) < 0)
                return std::nullopt;
            total += count;
        }
        return total;
    }
    QString renderPath() const override { return g_path; }

private:
    // A widget of the render path, laid out in the window.
    QWidget* makeSurface(QWidget& window) {
        QWidget* widget = g_path == QLatin1String("opengl")
                              ? static_cast<QWidget*>(new OpenGlWidget(m_core, &window))
                              : new SoftwareWidget(m_core, &window);
        window.layout()->addWidget(widget);
        return widget;
    }
    void load(const QString& url) {
        const QByteArray utf8 = url.toUtf8();
        const char* command[] = {"loadfile", utf8.constData(), nullptr};
        mpv_command_async(m_core, 0, command);
    }
    // Plain GETs one after the other, then the load; whatever they answer.
    void getPicked(int left) {
        if (left == 0)
            return load(m_pickedUrl);
        QNetworkRequest request{QUrl(m_pickedUrl)};
        request.setTransferTimeout(10000);
        QNetworkReply* reply = m_network.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, left] {
            reply->deleteLater();
            getPicked(left - 1);
        });
    }

    mpv_handle* m_core = nullptr;
    QNetworkAccessManager m_network;
    QString m_liveUrl;
    QString m_pickedUrl;
    std::unique_ptr<merova::bench::PlaybackRestartWatch> m_restartWatch;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: camera_view_floor software|opengl API_BASE TOKEN CAMERA_ID SECONDS "
                   "RECORDED_MOMENT [CLIP_URL]\n",
                   stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "opengl") == 0)
        g_path = QStringLiteral("opengl");
    // The rest as the run reads it, after the program's name.
    std::vector<char*> rest{argv[0]};
    rest.insert(rest.end(), argv + 2, argv + argc);
    rest.push_back(nullptr);
    int count = argc - 1;
    return merova::bench::runCameraView(
        count, rest.data(), []() -> std::unique_ptr<CameraSide> { return std::make_unique<FloorSide>(); });
}
