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
// offscreen included.
class SoftwareVideoRenderer final : public QWidget {
    Q_OBJECT
public:
    SoftwareVideoRenderer(MpvPlayer& player, QWidget* parent);
    ~SoftwareVideoRenderer() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onRenderUpdate();
    void renderFrame(const QSize& size);
    void release();

    QPointer<MpvPlayer> m_player;
    RenderUpdateRelay m_relay;
    MpvRenderContext m_context;
    QImage m_frame;
    bool m_frameDirty = true;
};

} // namespace merova
