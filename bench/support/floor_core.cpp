/*
 * Plays a video with libmpv alone and draws it in one of two widgets. FloorCore owns the core;
 * makeSurface gives a widget that creates its own render context on that core, and load then
 * queues the file. When libmpv has a new picture it calls back on its own thread, which leads to a
 * queued repaint, and the paint on the GUI thread does the rendering. A context has to be freed
 * before its core, so the surface must be destroyed first.
 */
#include "floor_core.h"

#include <QImage>
#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>

#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <cstdint>
#include <utility>

namespace merova::bench {

namespace {

// Repaints `widget` from libmpv's render update callback (a libmpv thread).
void requestRepaint(void* widget) {
    // Widgets may be touched only on the GUI thread, and libmpv must not be called from within
    // this callback. Queuing the update meets both rules.
    QMetaObject::invokeMethod(static_cast<QWidget*>(widget), qOverload<>(&QWidget::update),
                              Qt::QueuedConnection);
}

// Keeps the last picture in an image, so a repaint that comes without a new frame, such as after
// the window was covered, draws it again without asking libmpv to render.
class SoftwareWidget final : public QWidget {
public:
    SoftwareWidget(mpv_handle* core, QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        // A context that cannot be made is left null, and the widget then paints itself black.
        if (mpv_render_context_create(&m_context, core, params) < 0)
            m_context = nullptr;
        else
            mpv_render_context_set_update_callback(m_context, &requestRepaint, this);
        // Sent without waiting for the core, so the constructor does not block on it.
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
        // The update call stands first so that it runs at each paint, as libmpv expects after its
        // callback. The flag makes the widget render even without a new frame until one render has
        // succeeded, and again after one that failed.
        if (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME || !m_rendered) {
            int dimensions[2] = {width(), height()};
            size_t stride = static_cast<size_t>(m_frame.bytesPerLine());
            int blockForTargetTime = 0;
            // The format bgr0 names bytes in memory: blue, green, red, unused. That is how
            // Format_RGB32 lies in memory on a little-endian machine, so the picture needs no
            // conversion.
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
        // The render context holds OpenGL objects and must be freed with the context it was made
        // in current. Qt does not make it current for a destructor.
        makeCurrent();
        if (m_context)
            mpv_render_context_free(m_context);
        doneCurrent();
    }

protected:
    void initializeGL() override {
        // libmpv looks up each OpenGL function by name through this. It works because Qt has made
        // the widget's context current before calling initializeGL.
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
        // QOpenGLWidget draws into a framebuffer object of its own, not into number 0, so its
        // number is asked for at each paint. The last 0 leaves the internal format unstated.
        mpv_opengl_fbo target{static_cast<int>(defaultFramebufferObject()), width(), height(), 0};
        // OpenGL counts rows from the bottom, so without the flip the picture would stand on its
        // head.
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

} // namespace

std::unique_ptr<FloorCore> FloorCore::create() {
    mpv_handle* core = mpv_create();
    if (!core)
        return nullptr;
    // These are set before initialisation because the configuration is read there. With vo at
    // libmpv the core draws through a render context instead of opening a window of its own.
    for (const auto& [name, value] :
         {std::pair{"vo", "libmpv"}, {"ytdl", "no"}, {"config", "no"}, {"video-timing-offset", "0"}})
        mpv_set_option_string(core, name, value);
    mpv_initialize(core);
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<FloorCore>(new FloorCore(core));
}

FloorCore::~FloorCore() {
    mpv_terminate_destroy(m_core);
}

QWidget* FloorCore::makeSurface(const QString& renderPath, QWidget& parent) {
    if (renderPath == QLatin1String("opengl"))
        return new OpenGlWidget(m_core, &parent);
    return new SoftwareWidget(m_core, &parent);
}

void FloorCore::load(const QString& url) {
    const QByteArray utf8 = url.toUtf8();
    // libmpv copies the arguments before the call returns, so the local bytes need not outlive it.
    // The call only queues the load; it does not tell whether the file opens.
    const char* command[] = {"loadfile", utf8.constData(), nullptr};
    mpv_command_async(m_core, 0, command);
}

// Reads the same two counters as the client's side, so the two totals can be compared.
std::optional<long long> FloorCore::droppedFrames() const {
    long long total = 0;
    for (const char* name : {"frame-drop-count", "decoder-frame-drop-count"}) {
        int64_t count = 0;
        if (mpv_get_property(m_core, name, MPV_FORMAT_INT64, &count) < 0)
            return std::nullopt;
        total += count;
    }
    return total;
}

} // namespace merova::bench
