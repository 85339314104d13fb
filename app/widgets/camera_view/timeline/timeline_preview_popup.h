#pragma once

#include "state/camera_view/timeline_preview.h"

#include <QImage>
#include <QString>
#include <QWidget>

namespace merova {

// Draws a TimelinePreview above the timeline's strip, centred on the preview's x and kept inside
// its parent: the moment's time, over a recorded moment with its frame (or the frame's room while
// it comes). It takes no input; the mouse goes through it.
class TimelinePreviewPopup final : public QWidget {
    Q_OBJECT
public:
    // Room around the picture and the time, and between the popup and the strip.
    static constexpr int kPadding = 4;
    static constexpr int kLift = 6;

    explicit TimelinePreviewPopup(QWidget* parent);

    // Shows what the preview holds over the strip whose visible part is `stripViewport` (a widget
    // under this popup's parent); hides the popup when the preview is hidden or there is no strip.
    void render(const TimelinePreview& preview, const QWidget* stripViewport);

    QString timeText() const { return m_time; }
    // The picture drawn, null when none is.
    const QImage& frame() const { return m_frame; }
    bool showsFrameRoom() const { return m_frameRoom; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize contentSize() const;
    QRect frameRect() const;

    QString m_time;
    QImage m_frame;
    bool m_frameRoom = false;
};

} // namespace merova
