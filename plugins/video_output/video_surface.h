#pragma once

#include "plugins/video_output/render_path.h"
#include "plugins/video_output/video_output_export.h"

#include <QWidget>

namespace merova {

class MpvPlayer;

// The widget a player's picture appears in, whichever render path draws it. It must not outlive
// the player; when the player is disposed first, its render context is freed then and the
// surface stays black.
class MEROVA_VIDEO_OUTPUT_EXPORT VideoSurface final : public QWidget {
    Q_OBJECT
public:
    VideoSurface(MpvPlayer& player, RenderPath path, QWidget* parent = nullptr);

    RenderPath renderPath() const { return m_path; }
    // The child widget that draws; grab it (QOpenGLWidget::grabFramebuffer for the OpenGL path)
    // to read the picture.
    QWidget* renderer() const { return m_renderer; }

private:
    RenderPath m_path;
    QWidget* m_renderer;
};

} // namespace merova
