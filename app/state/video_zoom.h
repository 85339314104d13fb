#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace merova {

// The digital zoom of one video view: how far the picture is magnified over its fitted size and
// which part of it is shown. The player draws it (see VideoPlayer::setZoom); this object only
// holds the maths, in the view's pixels:
// - the picture is first fitted into the view, keeping its aspect (1x);
// - the factor runs from 1x to 8x of that, 1.25x per wheel notch, fractions of a notch for smooth
//   touchpad deltas;
// - zooming around a point keeps the picture point under it in place;
// - the pan never lets the magnified picture leave its view: an edge stays at or beyond the view's
//   edge, and a side that still fits stays centred.
// The pan is in units of the magnified picture's size, centred at 0 (libmpv's video-pan-x/y): the
// picture point in the middle of the view is (0.5 - pan.x, 0.5 - pan.y) of the picture.
class VideoZoom final : public QObject {
    Q_OBJECT
public:
    static constexpr double kMinFactor = 1.0;
    static constexpr double kMaxFactor = 8.0;
    static constexpr double kNotchFactor = 1.25;

    using QObject::QObject;

    // Both may change at any time (a resize, another stream); the pan is kept within bounds. While
    // one is unknown the picture counts as filling the view.
    void setViewSize(const QSizeF& size);
    void setPictureSize(const QSizeF& size);
    QSizeF viewSize() const { return m_view; }
    QSizeF pictureSize() const { return m_picture; }

    double factor() const { return m_factor; }
    QPointF pan() const { return m_pan; }
    bool isZoomed() const { return m_factor > kMinFactor; }

    // Magnifies by kNotchFactor per notch (negative: out) around `viewPoint`.
    void zoomAt(double notches, const QPointF& viewPoint);
    // One notch in or out around the middle of the view.
    void zoomIn();
    void zoomOut();
    // Moves the picture by the pixels of a drag.
    void panBy(const QPointF& viewPixels);
    // Back to the fitted picture.
    void reset();

    // Where the picture lies in the view (it may reach past the view's edges).
    QRectF pictureRect() const;
    // The part of the picture the view shows, in shares of the picture (0 to 1 on both axes).
    QRectF visibleRect() const;

signals:
    void changed();

private:
    QSizeF fittedSize() const;
    void apply(double factor, const QPointF& pan);
    QPointF clamped(double factor, const QPointF& pan) const;

    QSizeF m_view;
    QSizeF m_picture;
    double m_factor = kMinFactor;
    QPointF m_pan;
};

} // namespace merova
