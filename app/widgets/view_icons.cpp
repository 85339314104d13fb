/*
 * Draws each icon as a few strokes in a callback given to lineIcon, together with the colour and a
 * stroke value. The callbacks use fixed coordinates on the 48-pixel square and set no pen or brush
 * themselves. The two zoom icons share one drawing.
 */
#include "widgets/view_icons.h"

#include "widgets/line_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace merova {

QIcon backArrowIcon(const QColor& colour) {
    return lineIcon(colour, 4.5, [](QPainter& p) {
        p.drawLine(QPointF(10, 24), QPointF(38, 24));
        // The head's tip is the shaft's left end, with arms reaching 13 to the right, up and down.
        p.drawPolyline(QPolygonF({QPointF(23, 11), QPointF(10, 24), QPointF(23, 37)}));
    });
}

QIcon closeIcon(const QColor& colour) {
    return lineIcon(colour, 4, [](QPainter& p) {
        p.drawLine(QPointF(13, 13), QPointF(35, 35));
        p.drawLine(QPointF(35, 13), QPointF(13, 35));
    });
}

// Mirrored about x = 24, so the blades cross there. Each starts just outside its ring: (18, 30) is
// about 6.4 from the centre (14, 35), and the radius is 6.
QIcon scissorsIcon(const QColor& colour) {
    return lineIcon(colour, 3.5, [](QPainter& p) {
        p.drawEllipse(QPointF(14, 35), 6, 6);
        p.drawEllipse(QPointF(34, 35), 6, 6);
        p.drawLine(QPointF(18, 30), QPointF(36, 8));
        p.drawLine(QPointF(30, 30), QPointF(12, 8));
    });
}

QIcon calendarIcon(const QColor& colour) {
    return lineIcon(colour, 3.5, [](QPainter& p) {
        p.drawRoundedRect(QRectF(7, 10, 34, 31), 3, 3);
        p.drawLine(QPointF(7, 19), QPointF(41, 19));
        p.drawLine(QPointF(16, 6), QPointF(16, 13));
        p.drawLine(QPointF(32, 6), QPointF(32, 13));
        // Three columns by two rows of dots, all below the header line at y = 19.
        for (const qreal x : {16.0, 24.0, 32.0})
            for (const qreal y : {27.0, 34.0})
                p.drawPoint(QPointF(x, y));
    });
}

QIcon listIcon(const QColor& colour) {
    return lineIcon(colour, 4, [](QPainter& p) {
        for (const qreal y : {13.0, 24.0, 35.0}) {
            p.drawPoint(QPointF(9, y));
            p.drawLine(QPointF(17, y), QPointF(40, y));
        }
    });
}

QIcon videoCameraIcon(const QColor& colour) {
    return lineIcon(colour, 3.5, [](QPainter& p) {
        p.drawRoundedRect(QRectF(6, 14, 24, 20), 3, 3);
        // Its left side lies on the body's right edge, at x = 6 + 24 = 30.
        p.drawPolygon(QPolygonF({QPointF(30, 21), QPointF(42, 14), QPointF(42, 34), QPointF(30, 27)}));
    });
}

namespace {
QIcon magnifierIcon(const QColor& colour, bool plus) {
    return lineIcon(colour, 3.5, [plus](QPainter& p) {
        p.drawEllipse(QPointF(20, 20), 12, 12);
        // The handle starts about 12.7 from the lens's centre, just outside its radius of 12.
        p.drawLine(QPointF(29, 29), QPointF(41, 41));
        p.drawLine(QPointF(14, 20), QPointF(26, 20));
        if (plus)
            p.drawLine(QPointF(20, 14), QPointF(20, 26));
    });
}
} // namespace

QIcon zoomInIcon(const QColor& colour) {
    return magnifierIcon(colour, true);
}

QIcon zoomOutIcon(const QColor& colour) {
    return magnifierIcon(colour, false);
}

} // namespace merova
