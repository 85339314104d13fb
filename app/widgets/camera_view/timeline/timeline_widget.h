#pragma once

#include "state/camera_view/timeline_widget_state.h"
#include "widgets/camera_view/timeline/timeline_painter.h"

#include <QAbstractScrollArea>
#include <QPoint>

#include <optional>

namespace merova {

// The camera view's DVR timeline: one recording day as a strip 50 high (and 10 below it for the
// scale's ticks) that scrolls sideways, B x Z wide. A click on a recorded moment plays from there.
// Dragging, the wheel and the arrow keys scroll; Ctrl+wheel, +/- and pinches zoom; hovering tells
// the time under the pointer and whether it was recorded. It draws a state it does not own; a new
// day's ranges make a new state and a new timeline.
class TimelineWidget final : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 50;
    static constexpr int kGapHeight = 10;

    // Draws `state`, which must outlive the widget; the strip's width follows the window's.
    explicit TimelineWidget(TimelineWidgetState& state, QWidget* parent = nullptr);
    ~TimelineWidget() override;

    TimelineWidgetState& state() const { return m_state; }
    int scrollOffset() const;
    void setScrollOffset(int offset);

    // What hovering at the viewport's x tells: the time and whether it was recorded; empty while the
    // width is unknown.
    QString toolTipAt(int x) const;
    // Whether hovering shows that text as a tool tip; off where a preview tells the time instead.
    void setToolTipShown(bool shown) { m_toolTipShown = shown; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void onStateChanged();
    void updateScrollRange();
    // Zooms keeping the moment at the viewport's x where it is.
    void zoomAround(double x, bool in);
    // The viewport's columns that the marker at the content x covers.
    QRect markerColumn(double markerPosition) const;

    TimelineWidgetState& m_state;
    std::optional<QPoint> m_pressPosition;
    // The viewport's x under the pointer while it is over the strip: a scroll moves the moment there.
    std::optional<int> m_hoverX;
    bool m_toolTipShown = true;
    // The values of the last change seen: when only the marker moved, only its columns repaint.
    double m_shownMarker = -1;
    double m_shownWidth = -1;
    double m_shownHeight = -1;
    double m_shownZoom = -1;
    // The day's bars at the shown scale, kept between paints.
    TimelineBars m_bars;
};

} // namespace merova
