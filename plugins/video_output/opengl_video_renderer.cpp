/*
 * Lets libmpv draw into a QOpenGLWidget's framebuffer. initializeGL() creates the render context
 * and hooks up the relay; from then on each new frame passes through onRenderUpdate() to a
 * repaint, and paintGL() has libmpv draw it. release() undoes this on whichever comes first: the
 * player's release, the loss of the GL context or the widget's destruction.
 */
#include "plugins/video_output/opengl_video_renderer.h"

#include "plugins/video_player/mpv_player.h"

#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <mpv/render_gl.h>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcVideo, "merova.video", QtWarningMsg)

void* procAddress(void*, const char* name) {
    // Lookup goes through the current GL context, so libmpv gets null for every name when none is
    // current. Qt makes the widget's context current before initializeGL().
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

} // namespace

OpenGlVideoRenderer::OpenGlVideoRenderer(MpvPlayer& player, QWidget* parent)
    : QOpenGLWidget(parent), m_player(&player), m_relay(this, [this] { onRenderUpdate(); }) {
    connect(&player, &MpvPlayer::aboutToRelease, this, [this] {
        // The render context must go while the core still exists; the repaint then replaces the
        // last picture with black.
        release();
        update();
    });
}

// Without the disconnect, the base destructor's aboutToBeDestroyed would call release() on members
// already destroyed.
OpenGlVideoRenderer::~OpenGlVideoRenderer() {
    // QOpenGLWidget's own destructor destroys the GL context; free ours before that.
    disconnect(m_contextGoing);
    release();
}

void OpenGlVideoRenderer::initializeGL() {
    // Also runs again when the widget moves to another window and gets a new GL context.
    disconnect(m_contextGoing);
    m_contextGoing = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { release(); });
    if (!m_player || !m_player->handle())
        return;
    mpv_opengl_init_params glInit{&procAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    int error = 0;
    m_context = MpvRenderContext::create(*m_player->mpv(), m_player->handle(), params, &error);
    if (!m_context) {
        qCWarning(lcVideo) << "OpenGL render context refused:" << m_player->mpv()->errorString(error);
        return;
    }
    m_relay.listenTo(m_context);
    presentFramesWhenDue(*m_player->mpv(), m_player->handle());
    m_player->rendererAttached();
}

void OpenGlVideoRenderer::paintGL() {
    // Reached after a refused creation or a release; clearing keeps the widget black.
    if (!m_context) {
        QOpenGLFunctions* gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // Widget sizes are logical, the framebuffer is in device pixels: 640x360 at ratio 1.5 gives
    // 960x540. The last 0 leaves the internal format unspecified.
    mpv_opengl_fbo target{static_cast<int>(defaultFramebufferObject()), static_cast<int>(width() * ratio),
                          static_cast<int>(height() * ratio), 0};
    // OpenGL counts rows from the bottom, so the picture must be flipped to stand upright.
    int flipY = 1;
    int blockForTargetTime = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &target},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    m_context.render(params);
}

void OpenGlVideoRenderer::onRenderUpdate() {
    if (m_context && (m_context.update() & MPV_RENDER_UPDATE_FRAME))
        update();
}

void OpenGlVideoRenderer::release() {
    // Makes repeated calls harmless, so rendererDetached() is called once per context that was
    // attached.
    if (!m_context)
        return;
    const bool haveGl = context() != nullptr;
    if (haveGl)
        makeCurrent();
    m_context.reset();
    if (haveGl)
        doneCurrent();
    if (m_player)
        m_player->rendererDetached();
}

} // namespace merova
