#include "widgets/camera_view/timeline/timeline_widget.h"

#include "languages/languages.h"
#include "widgets/camera_view/timeline/timeline_painter.h"
#include "widgets/drag_scrolling.h"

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

namespace merova {

namespace {

// One wheel notch or arrow key moves the strip this far.
constexpr int kScrollStep = 60;
constexpr double kWheelNotch = 120.0;
// Half the marker's stroke, with a pixel to spare for antialiasing.
constexpr int kMarkerHalfWidth = 3;

} // namespace

TimelineWidget::TimelineWidget(TimelineWidgetState& state, QWidget* parent)
    : QAbstractScrollArea(parent), m_state(state) {
    setObjectName(QStringLiteral("timeline"));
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
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    viewport()->grabGesture(Qt::PinchGesture);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    DragScroller::install(this);
    connect(&m_state, &TimelineWidgetState::changed, this, &TimelineWidget::onStateChanged);
    onStateChanged();
}

TimelineWidget::~TimelineWidget() {
    m_state.setWindowWidth({});
}

QSize TimelineWidget::sizeHint() const {
    return {400, kStripHeight + kGapHeight};
}

QSize TimelineWidget::minimumSizeHint() const {
    return {0, kStripHeight + kGapHeight};
}

int TimelineWidget::scrollOffset() const {
    return horizontalScrollBar()->value();
}

void TimelineWidget::setScrollOffset(int offset) {
    horizontalScrollBar()->setValue(offset);
}

void TimelineWidget::updateScrollRange() {
    const int content = static_cast<int>(std::ceil(m_state.contentWidth()));
    QScrollBar* bar = horizontalScrollBar();
    bar->setPageStep(viewport()->width());
    bar->setRange(0, std::max(0, content - viewport()->width()));
}

void TimelineWidget::onStateChanged() {
    const TimelineSession& session = m_state.session();
    const double shownMarker = std::exchange(m_shownMarker, session.markerPosition);
    const bool sameScale = m_shownWidth == session.baseWidth && m_shownZoom == session.zoomLevel &&
                           m_shownHeight == session.timelineHeight;
    m_shownWidth = session.baseWidth;
    m_shownZoom = session.zoomLevel;
    m_shownHeight = session.timelineHeight;
    if (!sameScale) {
        updateScrollRange();
        viewport()->update();
        return;
    }
    // The marker ticks once a second: repaint only the two columns it leaves and enters.
    if (session.markerPosition != shownMarker) {
        viewport()->update(markerColumn(shownMarker));
        viewport()->update(markerColumn(session.markerPosition));
    }
}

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
    painter.translate(-scrollOffset(), 0);
    paintTimeline(painter, QSizeF(m_state.contentWidth(), kStripHeight), m_state.pixelsPerMinute(),
                  m_state.ranges(), session.markerPosition, session.timelineHeight, session.zoomLevel,
                  &m_bars);
}

void TimelineWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void TimelineWidget::scrollContentsBy(int, int) {
    viewport()->update();
    if (m_hoverX)
        m_state.hoverAt(*m_hoverX + scrollOffset(), *m_hoverX);
}

void TimelineWidget::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    m_hoverX = x;
    m_state.hoverAt(x + scrollOffset(), x);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TimelineWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_pressPosition = event->position().toPoint();
    event->accept();
}

void TimelineWidget::mouseReleaseEvent(QMouseEvent* event) {
    // A drag's release never gets here (the drag scroller takes it): this is a click.
    if (event->button() != Qt::LeftButton || !m_pressPosition) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const QPoint press = *std::exchange(m_pressPosition, std::nullopt);
    event->accept();
    m_state.tapAt(press.x() + scrollOffset());
}

void TimelineWidget::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    const int along = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        if (along != 0)
            zoomAround(event->position().x(), along > 0);
        event->accept();
        return;
    }
    const QPoint pixels = event->pixelDelta();
    int move = 0;
    if (!pixels.isNull())
        move = std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y();
    else
        move = static_cast<int>(std::lround(along / kWheelNotch * kScrollStep));
    setScrollOffset(scrollOffset() - move);
    event->accept();
}

void TimelineWidget::keyPressEvent(QKeyEvent* event) {
    const double centre = viewport()->width() / 2.0;
    switch (event->key()) {
    case Qt::Key_Left:
        setScrollOffset(scrollOffset() - kScrollStep);
        break;
    case Qt::Key_Right:
        setScrollOffset(scrollOffset() + kScrollStep);
        break;
    case Qt::Key_Home:
        setScrollOffset(horizontalScrollBar()->minimum());
        break;
    case Qt::Key_End:
        setScrollOffset(horizontalScrollBar()->maximum());
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomAround(centre, true);
        break;
    case Qt::Key_Minus:
        zoomAround(centre, false);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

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
    const bool recorded = TimelineWidgetState::isClickedPointDateBetweenDvrRanges(*moment, m_state.ranges());
    return QStringLiteral("%1 (%2)").arg(moment->toString(QStringLiteral("HH:mm")),
                                         recorded ? texts.timelineRecorded() : texts.timelineNotRecorded());
}

bool TimelineWidget::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Leave:
        m_hoverX.reset();
        m_state.hoverEnded();
        break;
    case QEvent::ToolTip: {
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
