/*
 * Plays a URL in a bare libmpv core and draws its pictures into a Qt widget, by software or by
 * OpenGL. When libmpv signals an update on one of its own threads, a relay queues a call to the
 * widget's thread; there the widget asks libmpv whether a new frame is due, schedules a repaint if
 * so, and renders the frame while painting. Each widget owns its render context but only borrows
 * the core's handle, and libmpv requires that context to be freed before the core is destroyed.
 */
#include "floor_core.h"

#include <QImage>
#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>

#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace merova::bench {

namespace {

// libmpv's SIMD paths want the pixel pointer and the stride on 64-byte boundaries, as the client's
// software surface gives them.
constexpr std::size_t kAlignment = 64;

QImage alignedImage(const QSize& size) {
    // Rounds the line length up to the next multiple of 64 bytes: a width of 100 needs 400 bytes
    // and gets 448, while 1920 needs 7680, already a multiple, and stays as it is.
    const qsizetype stride = (size.width() * 4 + kAlignment - 1) / kAlignment * kAlignment;
    void* pixels =
        ::operator new (static_cast<std::size_t>(stride * size.height()), std::align_val_t{kAlignment});
    // QImage doesn't own a buffer passed to it, so the cleanup function frees it once the last
    // copy sharing it is gone. Memory from the aligned operator new must go back through the
    // delete with the same alignment.
    return QImage(
        static_cast<uchar*>(pixels), size.width(), size.height(), stride, QImage::Format_RGB32,
        [](void* data) { ::operator delete (data, std::align_val_t{kAlignment}); }, pixels);
}

// Hands libmpv's render update callback (a libmpv thread) to the widget's thread, one queued call
// at a time; the widget repaints only when the update brings a new frame.
template <class Widget> class UpdateRelay {
public:
    explicit UpdateRelay(Widget* widget) : m_widget(widget) {}
    // libmpv keeps the relay's address, so the relay must not move, and the callback must be
    // cleared before it is destroyed.
    void listenTo(mpv_render_context* context) {
        mpv_render_context_set_update_callback(context, &UpdateRelay::notify, this);
    }

private:
    static void notify(void* data) {
        auto* self = static_cast<UpdateRelay*>(data);
        // If a call is already waiting in the event queue, this update is folded into it, so a
        // burst of callbacks can't flood the widget's thread.
        if (self->m_queued.exchange(true))
            return;
        QMetaObject::invokeMethod(
            self->m_widget,
            [self] {
                // Cleared before the widget asks for the update: a callback arriving during
                // onRenderUpdate then queues another call. Cleared afterwards, that callback would
                // be swallowed and its frame could stay unpainted.
                self->m_queued = false;
                self->m_widget->onRenderUpdate();
            },
            Qt::QueuedConnection);
    }

    Widget* m_widget;
    // Set on libmpv's thread and cleared on the widget's, hence atomic.
    std::atomic<bool> m_queued = false;
};

class SoftwareWidget final : public QWidget {
public:
    SoftwareWidget(mpv_handle* core, QWidget* parent) : QWidget(parent), m_relay(this) {
        // paintEvent covers the whole widget, with black or with the frame, so Qt needn't erase
        // the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&m_context, core, params) < 0)
            m_context = nullptr;
        else
            m_relay.listenTo(m_context);
        const char* applyProfile[] = {"apply-profile", "sw-fast", nullptr};
        mpv_command_async(core, 0, applyProfile);
    }
    ~SoftwareWidget() override {
        if (m_context) {
            // Detaches the callback first, so that libmpv no longer calls into the relay, which is
            // destroyed with the widget's members after this body.
            mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
            mpv_render_context_free(m_context);
        }
    }
    void onRenderUpdate() {
        if (m_context && (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME)) {
            m_frameDirty = true;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!m_context)
            return painter.fillRect(rect(), Qt::black);
        // Also true at the first paint of a widget with a size, as m_frame starts out null. A new
        // image holds uninitialised pixels, so it is marked dirty to be rendered before it is
        // drawn.
        if (m_frame.size() != size()) {
            m_frame = alignedImage(size());
            m_frameDirty = true;
        }
        // A repaint without a new frame, such as after the window was uncovered, draws the kept
        // image again without calling libmpv.
        if (m_frameDirty) {
            int dimensions[2] = {width(), height()};
            size_t stride = static_cast<size_t>(m_frame.bytesPerLine());
            int blockForTargetTime = 0;
            // "bgr0" is the byte order of Format_RGB32 on a little-endian machine: blue, green,
            // red, then a byte Qt ignores.
            mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, dimensions},
                                         {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},
                                         {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                         {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
                                         {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
                                         {MPV_RENDER_PARAM_INVALID, nullptr}};
            mpv_render_context_render(m_context, params);
            m_frameDirty = false;
        }
        painter.drawImage(0, 0, m_frame);
    }

private:
    mpv_render_context* m_context = nullptr;
    UpdateRelay<SoftwareWidget> m_relay;
    QImage m_frame;
    bool m_frameDirty = true;
};

class OpenGlWidget final : public QOpenGLWidget {
public:
    OpenGlWidget(mpv_handle* core, QWidget* parent) : QOpenGLWidget(parent), m_core(core), m_relay(this) {}
    ~OpenGlWidget() override {
        // Freeing an OpenGL render context releases GL objects, so the widget's GL context must be
        // current.
        makeCurrent();
        if (m_context) {
            mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
            mpv_render_context_free(m_context);
        }
        doneCurrent();
    }
    void onRenderUpdate() {
        if (m_context && (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME))
            update();
    }

protected:
    // The render context is made here and not in the constructor because libmpv needs a current GL
    // context, which Qt provides by the time of this call.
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
            m_relay.listenTo(m_context);
    }
    void paintGL() override {
        if (!m_context)
            return;
        // QOpenGLWidget draws into a framebuffer object of its own, so its id is asked for at each
        // paint instead of assuming 0.
        mpv_opengl_fbo target{static_cast<int>(defaultFramebufferObject()), width(), height(), 0};
        // OpenGL puts the origin at the bottom left, so without the flip the picture would be
        // upside down.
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
    UpdateRelay<OpenGlWidget> m_relay;
};

} // namespace

std::unique_ptr<FloorCore> FloorCore::create() {
    mpv_handle* core = mpv_create();
    if (!core)
        return nullptr;
    // Set before mpv_initialize, since "config" has to be known by then. The "libmpv" video output
    // is what passes frames to a render context instead of opening a window.
    for (const auto& [name, value] :
         {std::pair{"vo", "libmpv"}, {"ytdl", "no"}, {"config", "no"}, {"video-timing-offset", "0"}})
        mpv_set_option_string(core, name, value);
    mpv_initialize(core);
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
    // Kept in a named variable so that the pointer in the command stays valid during the call.
    const QByteArray utf8 = url.toUtf8();
    const char* command[] = {"loadfile", utf8.constData(), nullptr};
    mpv_command_async(m_core, 0, command);
}

// Adds both counters, so 3 and 2 give 5. If either can't be read the result is empty, not a
// partial sum that would pass for a real count.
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
