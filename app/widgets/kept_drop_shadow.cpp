/*
 * Paints a label and its shadow from one stored picture, which is made again only when it is out
 * of date. The event filter marks it stale on changes of size or style, and draw() itself compares
 * the text and the pixel ratio. The shadow comes from Qt's own effect, run once in a temporary
 * scene.
 */
#include "widgets/kept_drop_shadow.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QPainter>

namespace merova {

namespace {

// The source with Qt's drop shadow, made once in a scene of its own; `origin` is where its top left
// lies relative to the source's.
QPixmap shadowedPicture(const QPixmap& source, const KeptDropShadow::Look& look, QPointF* origin) {
    // The scene owns the item and the item owns the effect, so everything made here is freed on
    // return.
    QGraphicsScene scene;
    auto* item = scene.addPixmap(source);
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setColor(look.colour);
    shadow->setBlurRadius(look.blurRadius);
    shadow->setOffset(look.offset);
    item->setGraphicsEffect(shadow);
    // Rounded outwards to whole units, so the blurred edge is not cut.
    const QRectF area = shadow->boundingRectFor(item->boundingRect()).toAlignedRect();
    const qreal ratio = source.devicePixelRatio();
    // The area is in logical units: at a ratio of 2, 100x30 needs an image of 200x60 pixels.
    QImage picture((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    scene.render(&painter, QRectF(QPointF(), area.size()), area);
    painter.end();
    *origin = area.topLeft();
    return QPixmap::fromImage(std::move(picture));
}

bool changesTheLook(QEvent::Type type) {
    switch (type) {
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ScreenChangeInternal:
        return true;
    default:
        return false;
    }
}

} // namespace

KeptDropShadow::KeptDropShadow(QLabel* label, const Look& look)
    : QGraphicsEffect(label), m_label(label), m_look(look) {
    label->installEventFilter(this);
}

// Covers the label and its shifted, blurred shadow. For a 100x20 rectangle at the origin, radius 4
// and offset (0, 2), it spans -4 to 104 across and -2 to 26 down.
QRectF KeptDropShadow::boundingRectFor(const QRectF& rect) const {
    const qreal radius = m_look.blurRadius;
    return rect.united(rect.translated(m_look.offset).adjusted(-radius, -radius, radius, radius));
}

bool KeptDropShadow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_label && changesTheLook(event->type()))
        m_stale = true;
    // Only watches; the label still handles the event.
    return false;
}

void KeptDropShadow::draw(QPainter* painter) {
    if (!m_label)
        return;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if (m_stale || m_label->text() != m_text || m_picture.devicePixelRatio() != ratio)
        makePicture();
    painter->drawPixmap(m_pictureOrigin, m_picture);
}

void KeptDropShadow::makePicture() {
    QPoint sourceOffset;
    // Taken without padding, since shadowedPicture() adds the room for the shadow.
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &sourceOffset, QGraphicsEffect::NoPad);
    m_text = m_label->text();
    m_stale = false;
    ++m_picturesMade;
    if (source.isNull()) {
        m_picture = QPixmap();
        return;
    }
    QPointF origin;
    m_picture = shadowedPicture(source, m_look, &origin);
    // Both offsets count: the shadow's margin, often negative, and the source's own position.
    m_pictureOrigin = origin + sourceOffset;
}

} // namespace merova
