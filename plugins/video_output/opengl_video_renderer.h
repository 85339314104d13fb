#pragma once

#include "plugins/video_output/mpv_render_context.h"
#include "plugins/video_output/render_update_relay.h"

#include <QMetaObject>
#include <QOpenGLWidget>
#include <QPointer>

namespace merova {

class MpvPlayer;

// Draws the player's picture with libmpv's OpenGL render API into the widget's framebuffer. Only
// for platforms with OpenGL (never the offscreen one, where QOpenGLWidget crashes).
class OpenGlVideoRenderer final : public QOpenGLWidget {
    Q_OBJECT
public:
    OpenGlVideoRenderer(MpvPlayer& player, QWidget* parent);
    ~OpenGlVideoRenderer() override;

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void onRenderUpdate();
    // Frees the render context with the widget's GL context current.
    void release();

    QPointer<MpvPlayer> m_player;
    RenderUpdateRelay m_relay;
    MpvRenderContext m_context;
    QMetaObject::Connection m_contextGoing;
};

} // namespace merova
