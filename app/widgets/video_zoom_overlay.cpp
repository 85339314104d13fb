/*
 * Turns mouse and wheel input on a video surface into calls on the zoom, and draws the zoom's
 * state back over that surface. Input arrives through an event filter on the surface; the zoom
 * answers with its changed signal, which runs render(). render() updates the texts, the visibility
 * and the overview, and ends in place(), which also runs when the surface moves or changes size.
 * The zoom and the surface are held by QPointer, as either may go before the overlay.
 */
#include "widgets/video_zoom_overlay.h"

#include "languages/languages.h"
#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace merova {

namespace {

constexpr int kOverviewWidth = 112;
// An angle delta of 240 is two steps of zoom, and one of 30 a quarter of a step.
constexpr double kAngleUnitsPerNotch = 120.0;

// The whole picture's frame with the part on show outlined.
class ZoomOverview final : public QWidget {
public:
    ZoomOverview(const VideoZoom& zoom, QWidget* parent) : QWidget(parent), m_zoom(&zoom) {
        setObjectName(QStringLiteral("videoZoomOverview"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Follows the picture's shape at a fixed width: 1920 x 1080 gives 112 x 63. An upright 1080 x
    // 1920 would give 199 and is held to 112; a very wide picture gets at least 24. Until the
    // picture's size is known, 16:9 is taken.
    QSize sizeHint() const override {
        const QSizeF picture = m_zoom ? m_zoom->pictureSize() : QSizeF();
        const double aspect =
            picture.width() > 0 && picture.height() > 0 ? picture.height() / picture.width() : 9.0 / 16.0;
        return {kOverviewWidth, std::clamp(qRound(kOverviewWidth * aspect), 24, kOverviewWidth)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The half pixel puts the one-pixel outline on whole pixels and keeps it inside the
        // widget.
        const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.fillRect(whole, theme::colour::zoomOverviewVeil);
        painter.setPen(QPen(theme::colour::videoEdge, 1));
        painter.drawRect(whole);
        if (!m_zoom)
            return;
        // The visible part is given in fractions of the picture. In a widget 112 wide the frame is
        // 111 wide, so a left of 0.25 and a width of 0.5 are drawn from 28.25, 55.5 wide.
        const QRectF shown = m_zoom->visibleRect();
        const QRectF part(whole.left() + shown.left() * whole.width(),
                          whole.top() + shown.top() * whole.height(), shown.width() * whole.width(),
                          shown.height() * whole.height());
        painter.fillRect(part, theme::colour::recordingSpanBlue);
        painter.setPen(QPen(theme::colour::white, 1.5));
        painter.drawRect(part);
    }

private:
    QPointer<const VideoZoom> m_zoom;
};

} // namespace

// The overlay and the level label are both children of the surface's parent. The label is not a
// child of the overlay because the overlay hides at the smallest zoom, while the label still has
// to show the level just reached.
VideoZoomOverlay::VideoZoomOverlay(VideoZoom& zoom, QWidget* surface, Qt::Corner corner, QPoint inset)
    : QWidget(surface->parentWidget()), m_zoom(&zoom), m_surface(surface), m_corner(corner), m_inset(inset),
      m_overview(new ZoomOverview(zoom, this)), m_reset(new QToolButton(this)),
      m_level(new QLabel(surface->parentWidget())) {
    setObjectName(QStringLiteral("videoZoomOverlay"));
    m_reset->setObjectName(QStringLiteral("videoZoomReset"));
    m_reset->setText(QStringLiteral("1:1"));
    m_reset->setCursor(Qt::PointingHandCursor);
    m_reset->setFocusPolicy(Qt::StrongFocus);
    m_reset->setStyleSheet(theme::videoZoomResetStyle());
    connect(m_reset, &QToolButton::clicked, &zoom, &VideoZoom::reset);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_overview, 0, Qt::AlignBottom);
    layout->addWidget(m_reset, 0, Qt::AlignBottom);

    m_level->setObjectName(QStringLiteral("videoZoomLevel"));
    m_level->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_level->setStyleSheet(theme::videoZoomLevelStyle());
    m_level->hide();
    m_levelTimer.setSingleShot(true);
    m_levelTimer.setInterval(kLevelShownFor);
    connect(&m_levelTimer, &QTimer::timeout, m_level, &QWidget::hide);

    surface->installEventFilter(this);
    // The size is set before the signal is connected, so the first render() is the one called
    // below, with everything in place.
    zoom.setViewSize(surface->size());
    connect(&zoom, &VideoZoom::changed, this, &VideoZoomOverlay::render);
    render();
}

void VideoZoomOverlay::render() {
    if (!m_zoom)
        return;
    const Languages& texts = Languages::of(this);
    m_reset->setToolTip(texts.videoZoomReset());
    m_reset->setAccessibleName(texts.videoZoomReset());
    m_overview->setAccessibleName(texts.videoZoomOverview());
    // One decimal is shown, so a factor of 2 reads "2.0x".
    const QString level = QStringLiteral("%1x").arg(m_zoom->factor(), 0, 'f', 1);
    m_overview->setAccessibleDescription(texts.videoZoomLevel().arg(level));
    // A change that keeps the factor does not bring the level up again. m_shownFactor starts at
    // the smallest factor, so an overlay built on an unzoomed picture shows no level either.
    if (m_zoom->factor() != m_shownFactor) {
        m_shownFactor = m_zoom->factor();
        m_level->setText(texts.videoZoomLevel().arg(level));
        showLevel();
    }
    const bool zoomed = m_zoom->isZoomed();
    // The focus has to move before the overlay hides: Qt would otherwise pass it from the hidden
    // button to the next widget in the tab order, and the keyboard would leave the video.
    if (!zoomed && m_reset->hasFocus() && m_surface)
        m_surface->setFocus(Qt::OtherFocusReason);
    setVisible(zoomed);
    // The overview's height depends on the picture's shape, which may have changed since the last
    // layout.
    m_overview->updateGeometry();
    m_overview->update();
    place();
}

void VideoZoomOverlay::showLevel() {
    m_level->adjustSize();
    m_level->show();
    m_level->raise();
    place();
    // Starting a running timer begins its time anew, so the level stays up during a series of
    // steps and hides after the last one.
    m_levelTimer.start();
}

void VideoZoomOverlay::place() {
    if (!m_surface)
        return;
    // The position below depends on the overlay's own size, so the size is settled first.
    adjustSize();
    const QRect area = m_surface->geometry();
    const bool left = m_corner == Qt::TopLeftCorner || m_corner == Qt::BottomLeftCorner;
    const bool top = m_corner == Qt::TopLeftCorner || m_corner == Qt::TopRightCorner;
    // QRect's right() and bottom() are the last pixel inside, hence the + 1. For a surface 640
    // wide at x 0, an overlay 160 wide and an inset of 12, x is 639 + 1 - 12 - 160 = 468, which
    // leaves 12 pixels free at the right.
    move(left ? area.left() + m_inset.x() : area.right() + 1 - m_inset.x() - width(),
         top ? area.top() + m_inset.y() : area.bottom() + 1 - m_inset.y() - height());
    if (isVisible())
        raise();
    m_level->move(area.center() - m_level->rect().center());
}

bool VideoZoomOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_surface || !m_zoom)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        m_zoom->setViewSize(m_surface->size());
        place();
        break;
    // The overlay is a sibling of the surface, so it does not move along by itself.
    case QEvent::Move:
        place();
        break;
    case QEvent::Wheel: {
        auto& wheel = static_cast<QWheelEvent&>(*event);
        // Touchpads send fractions of a notch: the zoom follows them smoothly.
        m_zoom->zoomAt(wheel.angleDelta().y() / kAngleUnitsPerNotch, wheel.position());
        // The wheel ends here: the surface does not see it, and no scroll area around the video
        // scrolls along.
        wheel.accept();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return handleMouse(*event);
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Only called from eventFilter(), which has checked that the zoom and the surface exist. A drag
// lasts while m_dragFrom holds a value. It starts only when zoomed but ends at any left release,
// so the cursor is restored even if the zoom was reset meanwhile.
bool VideoZoomOverlay::handleMouse(QEvent& event) {
    auto& mouse = static_cast<QMouseEvent&>(event);
    if (event.type() == QEvent::MouseButtonPress && mouse.button() == Qt::LeftButton && m_zoom->isZoomed()) {
        m_dragFrom = mouse.position();
        m_surface->setCursor(Qt::ClosedHandCursor);
    } else if (event.type() == QEvent::MouseMove && m_dragFrom && (mouse.buttons() & Qt::LeftButton)) {
        // Each move pans by the distance since the previous one: pressed at (100, 80), a move to
        // (110, 85) pans by (10, 5), and a further one to (112, 85) by (2, 0).
        m_zoom->panBy(mouse.position() - *std::exchange(m_dragFrom, mouse.position()));
    } else if (event.type() == QEvent::MouseButtonRelease && mouse.button() == Qt::LeftButton && m_dragFrom) {
        m_dragFrom.reset();
        m_surface->unsetCursor();
    }
    // The presses and moves go on: the page's double click and the controls' reveal still see them.
    return false;
}

} // namespace merova
