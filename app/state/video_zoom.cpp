/*
 * Holds a zoom factor and a pan and derives from them where the picture lies and which part is
 * visible. Every change of size, factor or pan ends in apply(), which bounds the pan and emits
 * changed() only when factor or pan differ. The rectangles are worked out afresh at each call, so
 * they follow the current sizes.
 */
#include "state/video_zoom.h"

#include <algorithm>
#include <cmath>

namespace merova {

namespace {

// How far the pan may go on one axis: 0 while the magnified side fits the view.
double panLimit(double viewSide, double pictureSide) {
    if (pictureSide <= 0)
        return 0;
    // For a view side of 1000 and a picture side of 2000 the limit is 0.5 - 0.25 = 0.25, where the
    // picture's edge meets the view's edge.
    return std::max(0.0, 0.5 - viewSide / (2 * pictureSide));
}

bool usable(const QSizeF& size) {
    return size.width() > 0 && size.height() > 0 && std::isfinite(size.width()) &&
           std::isfinite(size.height());
}

} // namespace

void VideoZoom::setViewSize(const QSizeF& size) {
    m_view = size;
    // Same factor and pan, bounded again for the new size; changed() follows only if the bounds
    // move the pan.
    apply(m_factor, m_pan);
}

void VideoZoom::setPictureSize(const QSizeF& size) {
    m_picture = size;
    apply(m_factor, m_pan);
}

QSizeF VideoZoom::fittedSize() const {
    // The default size counts as empty, which is what the isEmpty() tests of the callers catch.
    if (!usable(m_view))
        return {};
    if (!usable(m_picture))
        return m_view;
    return m_picture.scaled(m_view, Qt::KeepAspectRatio);
}

QRectF VideoZoom::pictureRect() const {
    const QSizeF size = fittedSize() * m_factor;
    // With a view 1000 wide, a picture 2000 wide and pan.x 0.25, left is 500 - 0.25 * 2000 = 0.
    const QPointF topLeft(m_view.width() / 2 + (m_pan.x() - 0.5) * size.width(),
                          m_view.height() / 2 + (m_pan.y() - 0.5) * size.height());
    return {topLeft, size};
}

QRectF VideoZoom::visibleRect() const {
    const QRectF picture = pictureRect();
    if (picture.isEmpty())
        return {0, 0, 1, 1};
    // A picture from -500 to 1500 in a view 1000 wide gives left 0.25 and width 0.5.
    const QRectF shown = picture.intersected(QRectF(QPointF(0, 0), m_view));
    return {(shown.left() - picture.left()) / picture.width(),
            (shown.top() - picture.top()) / picture.height(), shown.width() / picture.width(),
            shown.height() / picture.height()};
}

void VideoZoom::zoomAt(double notches, const QPointF& viewPoint) {
    if (!std::isfinite(notches) || !std::isfinite(viewPoint.x()) || !std::isfinite(viewPoint.y()))
        return;
    // Fractions and negative notches work through the power: 2 notches give 1.5625x. The pan below
    // is computed from the factor after clamping, the one really applied.
    const double factor = std::clamp(m_factor * std::pow(kNotchFactor, notches), kMinFactor, kMaxFactor);
    const QRectF before = pictureRect();
    const QSizeF after = fittedSize() * factor;
    if (before.isEmpty() || after.isEmpty()) {
        apply(factor, m_pan);
        return;
    }
    // The picture point under viewPoint, in shares of the picture, stays under it.
    const double u = (viewPoint.x() - before.left()) / before.width();
    const double v = (viewPoint.y() - before.top()) / before.height();
    const double left = viewPoint.x() - u * after.width();
    const double top = viewPoint.y() - v * after.height();
    // Solves pictureRect() for the pan. At x = 0, going from 1x to 1.25x in a filled view 1000
    // wide, left stays 0 and pan.x is (0 + 625 - 500) / 1250 = 0.1.
    apply(factor, {(left + after.width() / 2 - m_view.width() / 2) / after.width(),
                   (top + after.height() / 2 - m_view.height() / 2) / after.height()});
}

void VideoZoom::zoomIn() {
    zoomAt(1, QPointF(m_view.width() / 2, m_view.height() / 2));
}

void VideoZoom::zoomOut() {
    zoomAt(-1, QPointF(m_view.width() / 2, m_view.height() / 2));
}

void VideoZoom::panBy(const QPointF& viewPixels) {
    const QSizeF size = fittedSize() * m_factor;
    if (size.isEmpty() || !std::isfinite(viewPixels.x()) || !std::isfinite(viewPixels.y()))
        return;
    // Pixels become shares of the magnified picture: 100 pixels on a width of 2000 move the pan by
    // 0.05.
    apply(m_factor, m_pan + QPointF(viewPixels.x() / size.width(), viewPixels.y() / size.height()));
}

void VideoZoom::reset() {
    apply(kMinFactor, {});
}

QPointF VideoZoom::clamped(double factor, const QPointF& pan) const {
    const QSizeF size = fittedSize() * factor;
    // Without a size there are no limits to compute, so a zoomed pan is kept until a setter bounds
    // it; at 1x it is centred.
    if (size.isEmpty())
        return factor > kMinFactor ? pan : QPointF();
    const double x = panLimit(m_view.width(), size.width());
    const double y = panLimit(m_view.height(), size.height());
    return {std::clamp(pan.x(), -x, x), std::clamp(pan.y(), -y, y)};
}

void VideoZoom::apply(double factor, const QPointF& pan) {
    const QPointF bounded = clamped(factor, pan);
    // A drag against an edge that is already reached ends here without a signal.
    if (factor == m_factor && bounded == m_pan)
        return;
    m_factor = factor;
    m_pan = bounded;
    emit changed();
}

} // namespace merova
