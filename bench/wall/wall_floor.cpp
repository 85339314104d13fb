// The floor of the wall benchmark: one camera's live playlist (the same getSingleStream request)
// played by bare libmpv (linked directly, its default options) into one plain widget of a wall
// tile's size, by the client's render path: the software render API into a QImage painted with
// QPainter, or the OpenGL render API into a QOpenGLWidget, rendering as the client's surface does.
// wall_floor software|opengl WIDTHxHEIGHT API_BASE TOKEN CAMERA_ID SECONDS RECORDED_MOMENT
#include "camera_view_run.h"

#include <QImage>
#include <QLayout>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using merova::bench::CameraSide;

QString g_path = QStringLiteral("software");
QSize g_tileSize(640, 360);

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

// The getSingleStream request, then one libmpv core into one widget of the tile's size.
class FloorSide final : public CameraSide {
public:
    ~FloorSide() override {
        if (m_core)
            mpv_terminate_destroy(m_core);
    }

    void prepare(QWidget&, const merova::bench::CameraTarget&) override {}
    void open(QWidget& window, const merova::bench::CameraTarget& target, Shown shown,
              Failed failed) override {
        m_core = mpv_create();
        if (!m_core)
            return failed("mpv_create failed");
        for (const auto& [name, value] :
             {std::pair{"vo", "libmpv"}, {"ytdl", "no"}, {"config", "no"}, {"video-timing-offset", "0"}})
            mpv_set_option_string(m_core, name, value);
        mpv_initialize(m_core);
        merova::bench::requestLiveUrl(m_network, target, &window,
                                      [this, &window, shown = std::move(shown),
                                       failed = std::move(failed)](std::optional<QString> url) {
                                          if (!url)
                                              return failed("getSingleStream gave no live URL");
                                          QWidget* widget =
                                              g_path == QLatin1String("opengl")
                                                  ? static_cast<QWidget*>(new OpenGlWidget(m_core, &window))
                                                  : new SoftwareWidget(m_core, &window);
                                          widget->setFixedSize(g_tileSize);
                                          window.layout()->addWidget(widget);
                                          window.layout()->setAlignment(widget, Qt::AlignCenter);
                                          const QByteArray utf8 = url->toUtf8();
                                          const char* command[] = {"loadfile", utf8.constData(), nullptr};
                                          mpv_command_async(m_core, 0, command);
                                          widget->show();
                                          shown(*widget);
                                      });
    }
    // The wall has no recorded playback: nothing to pick, and nothing to wait for.
    void pickRecorded(qint64) override {}
    bool playsPickedMedia() override { return true; }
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
    mpv_handle* m_core = nullptr;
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
    // The rest as the run reads it, after the program's name.
    std::vector<char*> rest{argv[0]};
    rest.insert(rest.end(), argv + 3, argv + argc);
    rest.push_back(nullptr);
    int count = argc - 2;
    return merova::bench::runCameraView(
        count, rest.data(), []() -> std::unique_ptr<CameraSide> { return std::make_unique<FloorSide>(); });
}
