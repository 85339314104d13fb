/*
 * Connects a scrollable, focusable strip to a TimelineWidgetState: input becomes calls on the
 * state, and the state's signals come back as repaints, scrolling and screen reader news. Two x
 * coordinates run through the code: content x, counted from the start of the day, and viewport x,
 * which is content x minus scrollOffset(). The state is given content x, the mouse and the painted
 * overlay use viewport x. onStateChanged compares the session with the last shown values to
 * repaint as little as it can; onCursorMoved keeps the keyboard cursor in view. Painting itself is
 * left to paintTimeline, with two caches held here between paints.
 */
#include "widgets/camera_view/timeline/timeline_widget.h"

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "widgets/camera_view/timeline/timeline_painter.h"
#include "widgets/drag_scrolling.h"
#include "widgets/theme/theme.h"

#include <QAccessibleActionInterface>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGestureEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace merova {

namespace {

// One wheel notch or arrow key moves the strip this far.
constexpr int kScrollStep = 60;
// Qt reports wheel angles in eighths of a degree, and a common mouse notch is 15 degrees: 15 * 8 =
// 120.
constexpr double kWheelNotch = 120.0;
// Half the marker's stroke, with a pixel to spare for antialiasing.
constexpr int kMarkerHalfWidth = 3;
// The cursor keeps this far from the ends of the view while the strip can scroll.
constexpr int kCursorMargin = 60;
constexpr int kCursorLabelPixelSize = 12;
constexpr int kFocusFrameWidth = 2;

} // namespace

TimelineWidget::TimelineWidget(TimelineWidgetState& state, QWidget* parent)
    : QAbstractScrollArea(parent), m_state(state) {
    setObjectName(QStringLiteral("timeline"));
    installPaintedItemsAccessibility();
    nameForScreenReaders();
    connect(&LocalizationScope::instance(), &LocalizationScope::localeChanged, this,
            &TimelineWidget::nameForScreenReaders);
    // The state asks for the width through this callback when it needs it. The callback captures
    // this widget, so the destructor has to take it back.
    m_state.setWindowWidth([this] { return static_cast<double>(window()->width()); });
    setFrameShape(QFrame::NoFrame);
    // The strip needs all of its box's height for the ticks and labels under the band: no bars.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Hovering previews the moment under the pointer, so the viewport hears every move.
    viewport()->setMouseTracking(true);
    // Both lines are needed for pinching on a touch screen. The events go to the viewport and are
    // handled in viewportEvent.
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    viewport()->grabGesture(Qt::PinchGesture);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    DragScroller::install(this);
    connect(&m_state, &TimelineWidgetState::changed, this, &TimelineWidget::onStateChanged);
    connect(&m_state, &TimelineWidgetState::cursorMomentChanged, this, &TimelineWidget::onCursorMoved);
    // Brings the scroll range and the remembered values in line with a state that was filled
    // before this widget existed.
    onStateChanged();
}

void TimelineWidget::nameForScreenReaders() {
    const Languages& texts = Languages::of(this);
    setAccessibleName(texts.accessibleTimeline());
    setAccessibleDescription(texts.accessibleTimelineDay().arg(
        LocalizationScope::instance().locale().toString(m_state.selectedDay().date(), QLocale::LongFormat)));
}

// The state is only referenced and may outlive the widget; an empty function replaces the callback
// that would read a destroyed window().
TimelineWidget::~TimelineWidget() {
    m_state.setWindowWidth({});
}

QSize TimelineWidget::sizeHint() const {
    return {400, kStripHeight + kGapHeight};
}

// No minimum width, as a narrow strip scrolls; the height equals the hint's, so that a layout does
// not squeeze out the labels.
QSize TimelineWidget::minimumSizeHint() const {
    return {0, kStripHeight + kGapHeight};
}

int TimelineWidget::scrollOffset() const {
    return horizontalScrollBar()->value();
}

// The bar clamps the value to its range, so callers may pass an offset beyond either end of the
// day.
void TimelineWidget::setScrollOffset(int offset) {
    horizontalScrollBar()->setValue(offset);
}

// Must follow each change of content or viewport width. A content of 1440.5 in a viewport of 400
// gives 0 to 1041: rounding up keeps the last part of a pixel reachable. Content narrower than the
// view gives an empty range at 0.
void TimelineWidget::updateScrollRange() {
    const int content = static_cast<int>(std::ceil(m_state.contentWidth()));
    QScrollBar* bar = horizontalScrollBar();
    bar->setPageStep(viewport()->width());
    bar->setRange(0, std::max(0, content - viewport()->width()));
}

void TimelineWidget::onStateChanged() {
    const TimelineSession& session = m_state.session();
    // Stores the new position and keeps the old one, whose column has to be repainted as well.
    const double shownMarker = std::exchange(m_shownMarker, session.markerPosition);
    const bool sameScale = m_shownWidth == session.baseWidth && m_shownZoom == session.zoomLevel &&
                           m_shownHeight == session.timelineHeight;
    m_shownWidth = session.baseWidth;
    m_shownZoom = session.zoomLevel;
    m_shownHeight = session.timelineHeight;
    // At another scale everything moves, so the range is renewed and the whole strip repainted,
    // which covers the marker too.
    if (!sameScale) {
        updateScrollRange();
        viewport()->update();
        return;
    }
    announceMarker();
    // The marker ticks once a second: repaint only the two columns it leaves and enters.
    if (session.markerPosition != shownMarker) {
        viewport()->update(markerColumn(shownMarker));
        viewport()->update(markerColumn(session.markerPosition));
    }
}

// The strip of viewport pixels that holds the marker's stroke. A marker at 500.4 with an offset of
// 100 falls on x 400 and gives the 7 columns 397 to 403.
QRect TimelineWidget::markerColumn(double markerPosition) const {
    const int x = static_cast<int>(std::floor(markerPosition)) - scrollOffset();
    return {x - kMarkerHalfWidth, 0, 2 * kMarkerHalfWidth + 1, viewport()->height()};
}

void TimelineWidget::paintEvent(QPaintEvent* event) {
    const TimelineSession& session = m_state.session();
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The painter lays out only what reaches the repainted columns.
    painter.setClipRect(event->rect());
    // After the clip, because event->rect() is in viewport coordinates. From here on the painter
    // works in content x.
    painter.translate(-scrollOffset(), 0);
    paintTimeline(painter, QSizeF(m_state.contentWidth(), kStripHeight), m_state.pixelsPerMinute(),
                  m_state.ranges(), session.markerPosition, session.timelineHeight, session.zoomLevel,
                  &m_bars, &m_scale);
    if (!hasFocus())
        return;
    // Undoes the shift above: the cursor overlay is drawn in viewport coordinates.
    painter.translate(scrollOffset(), 0);
    paintCursor(painter);
}

// The focus frame around the strip, the cursor's line and its time with whether it was recorded.
void TimelineWidget::paintCursor(QPainter& painter) const {
    painter.setClipping(false);
    // A pen 2 wide reaches 1 pixel to each side of its line, so an inset of 1 keeps the frame
    // whole at the edge.
    const QRectF frame = QRectF(viewport()->rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(theme::colour::blue, kFocusFrameWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    const std::optional<double> cursor = m_state.cursorX();
    if (!cursor)
        return;
    const double x = *cursor - scrollOffset();
    painter.setPen(QPen(theme::colour::timelineCursor, 2, Qt::DashLine, Qt::FlatCap));
    painter.drawLine(QPointF(x, 0), QPointF(x, kStripHeight));
    QFont font = painter.font();
    font.setPixelSize(kCursorLabelPixelSize);
    painter.setFont(font);
    const QString text = cursorText();
    // Leaves 4 pixels at the left and right of the text and 2 above and below.
    const QSizeF box = QFontMetricsF(font).size(Qt::TextSingleLine, text) + QSizeF(8, 4);
    // Beside the line, on the side where the label fits.
    const double left = x + 4 + box.width() <= viewport()->width() ? x + 4 : x - 4 - box.width();
    // In a view 400 wide, a label of 90 for a cursor at 320 would end at 414, so it starts at 320
    // - 4 - 90 = 226. The maximum holds it at the left edge when that side is too narrow as well.
    const QRectF label(QPointF(std::max(0.0, left), 3), box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::colour::cursorLabel);
    painter.drawRoundedRect(label, 3, 3);
    painter.setPen(theme::colour::white);
    painter.drawText(label, Qt::AlignCenter, text);
}

// Serves both the painted label and the cursor's accessible name, so that both say the same. Empty
// while no cursor is placed.
QString TimelineWidget::cursorText() const {
    const QDateTime moment = m_state.cursorMoment();
    if (!moment.isValid())
        return {};
    const Languages& texts = Languages::of(this);
    return QStringLiteral("%1 (%2)").arg(moment.toString(QStringLiteral("HH:mm")),
                                         m_state.isRecorded(moment) ? texts.timelineRecorded()
                                                                    : texts.timelineNotRecorded());
}

void TimelineWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void TimelineWidget::scrollContentsBy(int, int) {
    viewport()->update();
    // The pointer stands still while the content moves under it, so its moment changes without a
    // mouse event. With the pointer at 150, a scroll from 300 to 360 moves the preview from
    // content x 450 to 510.
    if (m_hoverX)
        m_state.hoverAt(*m_hoverX + scrollOffset(), *m_hoverX);
}

void TimelineWidget::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    // Kept for scrollContentsBy, and in focusOutEvent as the sign that the pointer still holds the
    // preview.
    m_hoverX = x;
    m_state.hoverAt(x + scrollOffset(), x);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TimelineWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Only remembered: whether this becomes a click or a drag is not known before the release.
    m_pressPosition = event->position().toPoint();
    event->accept();
}

void TimelineWidget::mouseReleaseEvent(QMouseEvent* event) {
    // A drag's release never gets here (the drag scroller takes it): this is a click.
    if (event->button() != Qt::LeftButton || !m_pressPosition) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Clears the press while taking it, so a release without a press of its own goes to the base
    // class. The tap uses the point of the press, so a slight move before the release does not
    // shift the moment.
    const QPoint press = *std::exchange(m_pressPosition, std::nullopt);
    event->accept();
    m_state.tapAt(press.x() + scrollOffset());
}

void TimelineWidget::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    // The larger axis wins, so a tilted wheel or a sideways swipe works too; a tie goes to the
    // vertical one.
    const int along = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        if (along != 0)
            zoomAround(event->position().x(), along > 0);
        event->accept();
        return;
    }
    // Touchpads may report exact pixels, which are followed one to one. Otherwise the angle is
    // converted: 120 gives 60 pixels, and a fine wheel's 30 gives 15.
    const QPoint pixels = event->pixelDelta();
    int move = 0;
    if (!pixels.isNull())
        move = std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y();
    else
        move = static_cast<int>(std::lround(along / kWheelNotch * kScrollStep));
    // A positive delta lowers the offset, which shows earlier times.
    setScrollOffset(scrollOffset() - move);
    event->accept();
}

void TimelineWidget::keyPressEvent(QKeyEvent* event) {
    // Before the key is read, so that the first key already has a cursor to move, play or zoom
    // around.
    placeCursor();
    const std::optional<double> cursor = m_state.cursorX();
    // Zooming by key holds the cursor in place on the screen, or the middle of the view when the
    // cursor has no x.
    const double around = cursor ? *cursor - scrollOffset() : viewport()->width() / 2.0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        m_state.playCursor();
        break;
    case Qt::Key_Plus:
    // On many keyboards plus is Shift with the equals key, so zooming in works without Shift.
    case Qt::Key_Equal:
        zoomAround(around, true);
        break;
    case Qt::Key_Minus:
        zoomAround(around, false);
        break;
    default:
        if (moveCursorByKey(*event))
            break;
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Returns whether the key was one of the cursor's, and the caller passes others to the base class.
// Left and Right move by 1, with Shift by 10, and Page Up and Page Down by 60. Control takes
// precedence over Shift and jumps between ranges; the key counts as handled even when there is no
// range to jump to.
bool TimelineWidget::moveCursorByKey(const QKeyEvent& event) {
    const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    const QDate day = m_state.selectedDay().date();
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool right = event.key() == Qt::Key_Right;
        if (control)
            m_state.moveCursorToRange(right);
        else
            m_state.moveCursor((right ? 1 : -1) * (shift ? 10 : 1));
        return true;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        m_state.moveCursor(event.key() == Qt::Key_PageDown ? 60 : -60);
        return true;
    case Qt::Key_Home:
        // Not a fixed 00:00: where a clock change skips midnight, startOfDay() gives the first
        // moment the day has.
        m_state.setCursorMoment(day.startOfDay());
        return true;
    case Qt::Key_End:
        m_state.setCursorMoment(QDateTime(day, QTime(23, 59)));
        return true;
    default:
        return false;
    }
}

// Offers the state the moment in the middle of the view, or the selected day itself where the
// middle lies on no moment.
void TimelineWidget::placeCursor() {
    const double middle = scrollOffset() + viewport()->width() / 2.0;
    const std::optional<QDateTime> moment = m_state.momentAt(middle);
    m_state.placeCursor(moment ? *moment : m_state.selectedDay());
}

void TimelineWidget::onCursorMoved() {
    // The strip follows the cursor; a scroll repaints all of it anyway.
    if (const std::optional<double> cursor = m_state.cursorX()) {
        const int width = viewport()->width();
        // A quarter of the view at most, so the two margins cannot meet: a width of 400 gives 60,
        // a width of 100 gives 25. At width 400 and offset 300, a cursor at 780 is past 640, so
        // the offset becomes 440 and the cursor stands at 340.
        const int margin = std::min(kCursorMargin, width / 4);
        const int x = static_cast<int>(std::floor(*cursor));
        if (x < scrollOffset() + margin)
            setScrollOffset(x - margin);
        else if (x > scrollOffset() + width - margin)
            setScrollOffset(x - width + margin);
    }
    viewport()->update();
    previewCursor();
    // Goes first because the cursor's first placing changes the number of items: the list has to
    // be reported anew before one of its items is named.
    announceMarker();
    announceItemChanged(this, currentPaintedItem(), QAccessible::NameChanged);
    announceCurrentItem(this, currentPaintedItem());
}

// The keyboard cursor shows the same preview as the pointer there.
void TimelineWidget::previewCursor() {
    const std::optional<double> cursor = m_state.cursorX();
    if (!hasFocus() || !cursor)
        return;
    m_state.hoverAt(*cursor, static_cast<int>(std::floor(*cursor)) - scrollOffset());
}

// Converts a stretch of content x to a rectangle in this widget's coordinates, cut to the visible
// part and null when scrolled out of view. From 500.3 to 512.1 at offset 450 it starts at 50 and
// is 12 wide. The minimum of 1 keeps a very short range from vanishing.
QRect TimelineWidget::bandRect(double fromX, double toX) const {
    const QRect band(static_cast<int>(std::floor(fromX)) - scrollOffset(), 0,
                     std::max(1, static_cast<int>(std::ceil(toX - fromX))), kStripHeight);
    const QRect shown = band.intersected(viewport()->rect());
    return shown.isEmpty() ? QRect() : shown.translated(viewport()->pos());
}

// The ranges, then the play position once shown, then the cursor once placed.
int TimelineWidget::paintedItemCount() const {
    // paintedItem and currentPaintedItem rely on this same order and on the same two conditions;
    // change them together.
    return static_cast<int>(m_state.recordedSpans().spans().size()) +
           (m_state.session().markerPosition != -1 ? 1 : 0) + (m_state.cursorMoment().isValid() ? 1 : 0);
}

// With five ranges, 0 to 4 are the ranges. Index 5 is the play position while it is shown and 6
// the cursor; while it is hidden, 5 is the cursor.
PaintedItem TimelineWidget::paintedItem(int index) const {
    const Languages& texts = Languages::of(this);
    const QVector<RecordedSpans::Span>& ranges = m_state.recordedSpans().spans();
    const QDateTime dayStart = m_state.selectedDay();
    const auto xOf = [&](const QDateTime& moment) {
        return static_cast<double>(dayStart.secsTo(moment)) * m_state.pixelsPerSecond();
    };
    const QString hhmm = QStringLiteral("HH:mm");
    PaintedItem item;
    if (index < ranges.size()) {
        const QDateTime start = RecordedSpans::startOf(ranges[index]);
        const QDateTime end = RecordedSpans::endOf(ranges[index]);
        item.name = texts.accessibleRecordedRange().arg(start.toString(hhmm), end.toString(hhmm));
        item.rect = bandRect(xOf(start), xOf(end));
        item.actions = {texts.accessiblePlay()};
        return item;
    }
    const bool marker = index == ranges.size() && m_state.session().markerPosition != -1;
    item.role = QAccessible::StaticText;
    if (marker) {
        const double x = m_state.session().markerPosition;
        item.name = texts.accessiblePlayPosition().arg(m_state.selectedDvrPoint().toString(hhmm));
        // The marker is a single x, so it gets one pixel to each side as its rectangle.
        item.rect = bandRect(x - 1, x + 1);
        return item;
    }
    const double x = m_state.cursorX().value_or(0);
    item.name = texts.accessibleCursor().arg(cursorText());
    item.rect = bandRect(x - 1, x + 1);
    item.actions = {texts.accessiblePlay()};
    return item;
}

void TimelineWidget::doPaintedItemAction(int index, const QString& action) {
    if (action != Languages::of(this).accessiblePlay())
        return;
    const QVector<RecordedSpans::Span>& ranges = m_state.recordedSpans().spans();
    // A range plays from its first whole minute, as the keys' jump to it does.
    if (index < ranges.size())
        m_state.setCursorMoment(RecordedSpans::startOf(ranges[index]).addSecs(-1));
    // No range to move to means nothing is played. The cursor's own item skips both steps and
    // plays where the cursor stands.
    if (index < ranges.size() && !m_state.moveCursorToRange(true))
        return;
    m_state.playCursor();
}

int TimelineWidget::currentPaintedItem() const {
    // The cursor is the last item whenever it exists.
    return m_state.cursorMoment().isValid() ? paintedItemCount() - 1 : -1;
}

QStringList TimelineWidget::paintedViewActions() const {
    return {Languages::of(this).accessiblePlay(), QAccessibleActionInterface::increaseAction(),
            QAccessibleActionInterface::decreaseAction()};
}

void TimelineWidget::doPaintedViewAction(const QString& action) {
    // Assistive tools can act without giving the strip focus, so the cursor may not have been
    // placed yet.
    placeCursor();
    if (action == Languages::of(this).accessiblePlay())
        m_state.playCursor();
    else if (action == QAccessibleActionInterface::increaseAction() ||
             action == QAccessibleActionInterface::decreaseAction())
        zoomAround(viewport()->width() / 2.0, action == QAccessibleActionInterface::increaseAction());
}

void TimelineWidget::announceMarker() {
    // Once a minute, not at every tick; the minute the play position shows up with is told with the
    // new list of items.
    QDateTime minute;
    if (m_state.session().markerPosition != -1) {
        const QDateTime point = m_state.selectedDvrPoint();
        // Drops the seconds, so 10:15:01 and 10:15:59 compare equal and only 10:16:00 counts as
        // new.
        minute = QDateTime(point.date(), QTime(point.time().hour(), point.time().minute()));
    }
    // Both exchanges run on each call, before anything is announced, so the remembered minute
    // stays right even when a changed count is what gets reported.
    const bool newMinute = std::exchange(m_announcedMarker, minute) != minute;
    const int count = paintedItemCount();
    if (std::exchange(m_announcedCount, count) != count)
        announceItemsReset(this);
    else if (newMinute && minute.isValid())
        announceItemChanged(this, static_cast<int>(m_state.recordedSpans().spans().size()),
                            QAccessible::NameChanged);
}

void TimelineWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // In this order: previewCursor does nothing until the cursor has an x.
    placeCursor();
    previewCursor();
    viewport()->update();
}

void TimelineWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // Leaves the preview alone while the pointer is over the strip, since it then belongs to the
    // pointer.
    if (!m_hoverX)
        m_state.hoverEnded();
    viewport()->update();
}

// Keeps the content under viewport x in place by remembering its share of the width. With a
// content of 1000, an offset of 100 and x at 200 the share is 0.3; at a width of 2000 the new
// offset is 600 - 200 = 400. The offset is set last, because the bar clamps it to a range that
// onStateChanged has to widen first.
void TimelineWidget::zoomAround(double x, bool in) {
    const double before = m_state.contentWidth();
    const double share = before > 0 ? (x + scrollOffset()) / before : 0;
    if (in)
        m_state.zoomIn();
    else
        m_state.zoomOut();
    setScrollOffset(static_cast<int>(std::lround(share * m_state.contentWidth() - x)));
}

QString TimelineWidget::toolTipAt(int x) const {
    const double contentX = x + scrollOffset();
    const std::optional<QDateTime> moment = m_state.momentAt(contentX);
    if (!moment)
        return {};
    const Languages& texts = Languages::of(this);
    // Recorded exactly where a click would play.
    const bool recorded = m_state.isRecorded(*moment);
    return QStringLiteral("%1 (%2)").arg(moment->toString(QStringLiteral("HH:mm")),
                                         recorded ? texts.timelineRecorded() : texts.timelineNotRecorded());
}

bool TimelineWidget::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Leave:
        // Without this, a later scroll would bring the preview back for a pointer that has left.
        m_hoverX.reset();
        m_state.hoverEnded();
        break;
    case QEvent::ToolTip: {
        // Returning true here swallows the event, so the base class shows no tool tip either.
        if (!m_toolTipShown)
            return true;
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos().x());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() != Qt::ZoomNativeGesture)
            break;
        // The platform reports the change of scale since its last event.
        m_state.scaleUpdate(1.0 + gesture->value());
        return true;
    }
    case QEvent::Gesture: {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->state() == Qt::GestureUpdated &&
                pinch->changeFlags().testFlag(QPinchGesture::ScaleFactorChanged))
                m_state.scaleUpdate(pinch->totalScaleFactor());
            // Accepted in each state of the pinch, also when the scale did not change, so the
            // gesture stays with this viewport.
            gestures->accept(pinch);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace merova
