#pragma once

#include "state/camera_view/timeline_widget_state.h"
#include "widgets/accessibility/painted_items.h"
#include "widgets/camera_view/timeline/timeline_painter.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QPoint>

#include <optional>

namespace merova {

// The camera view's DVR timeline: one recording day as a strip 50 high (and 10 below it for the
// scale's ticks) that scrolls sideways, B x Z wide. A click on a recorded moment plays from there.
// Dragging and the wheel scroll; Ctrl+wheel, +/- and pinches zoom; hovering tells the time under the
// pointer and whether it was recorded. With the focus it shows a keyboard cursor and its time: the
// arrow keys move it a minute (Shift ten, Page Up/Down an hour, Ctrl to the next or previous
// recording), Home and End to the day's ends, and Enter or Space play the moment under it as a click
// there does; the strip scrolls to keep it in view. It draws a state it does not own; a new day's
// ranges make a new state and a new timeline. A screen reader reads it as a list: the recorded
// ranges with their times (each plays from its first minute), the play position and the cursor;
// the timeline's own actions play the cursor and zoom.
class TimelineWidget final : public QAbstractScrollArea, public PaintedItems {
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
    // The time under the keyboard cursor and whether it was recorded; empty until it is placed.
    QString cursorText() const;

    int paintedItemCount() const override;
    PaintedItem paintedItem(int index) const override;
    void doPaintedItemAction(int index, const QString& action) override;
    int currentPaintedItem() const override;
    QStringList paintedViewActions() const override;
    void doPaintedViewAction(const QString& action) override;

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
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void nameForScreenReaders();
    void onStateChanged();
    // Places the cursor, if not yet, at the play position or the middle of what shows.
    void placeCursor();
    bool moveCursorByKey(const QKeyEvent& event);
    void onCursorMoved();
    void previewCursor();
    void paintCursor(QPainter& painter) const;
    QRect bandRect(double fromX, double toX) const;
    // Tells a screen reader of a new minute of the play position, or of a marker or cursor that
    // appeared.
    void announceMarker();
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
    QDateTime m_announcedMarker;
    int m_announcedCount = -1;
    // The day's bars and the scale's layout at the shown scale, kept between paints.
    TimelineBars m_bars;
    TimelineScale m_scale;
};

} // namespace merova
