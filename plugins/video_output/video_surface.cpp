/*
 * Wraps the renderer for the chosen path in a plain widget, so callers handle one type. The
 * renderer is a child of the surface, and Qt deletes it along with the surface.
 */
#include "plugins/video_output/video_surface.h"

#include "plugins/video_output/opengl_video_renderer.h"
#include "plugins/video_output/software_video_renderer.h"

#include <QPalette>
#include <QVBoxLayout>

namespace merova {

namespace {

QWidget* makeRenderer(MpvPlayer& player, RenderPath path, QWidget* parent) {
    if (path == RenderPath::OpenGl)
        return new OpenGlVideoRenderer(player, parent);
    return new SoftwareVideoRenderer(player, parent);
}

} // namespace

VideoSurface::VideoSurface(MpvPlayer& player, RenderPath path, QWidget* parent)
    : QWidget(parent), m_path(path), m_renderer(makeRenderer(player, path, this)) {
    // The surface paints its own background black, so no other colour shows where the renderer has
    // not drawn.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    // Without margins the renderer fills the surface to its edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_renderer);
}

} // namespace merova
