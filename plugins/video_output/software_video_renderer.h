#pragma once

#include "plugins/video_output/mpv_render_context.h"
#include "plugins/video_output/render_update_relay.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace merova {

class MpvPlayer;

// Draws the player's picture with libmpv's software render API: libmpv scales and converts each
// frame into a QImage on the CPU, which is painted with QPainter. Works on every platform,
// offscreen included. Only the picture's own rectangle (the video's shape fitted into the widget,
// centred) is rendered and repainted for a new frame; the bars beside it are black and painted only
// when they are exposed. Rendering the bars into every frame, then handing them to the window
// system with it, cost a camera card about half as many pixels again per frame.
class SoftwareVideoRenderer final : public QWidget {
    Q_OBJECT
public:
    SoftwareVideoRenderer(MpvPlayer& player, QWidget* parent);
    ~SoftwareVideoRenderer() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onRenderUpdate();
    // The widget's rectangle that shows the picture: all of it until the video's size is known.
    QRect pictureRect() const;
    void setVideoSize(int width, int height);
    void renderFrame(const QSize& size);
    void release();

    QPointer<MpvPlayer> m_player;
    RenderUpdateRelay m_relay;
    MpvRenderContext m_context;
    QImage m_frame;
    QSize m_videoSize;
    bool m_frameDirty = true;
};

} // namespace merova
