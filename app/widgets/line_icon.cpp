/*
 * Renders an icon once into a pixmap, using a painter prepared here and lines drawn by the
 * caller's function.
 */
#include "widgets/line_icon.h"

#include <QPainter>
#include <QPixmap>

namespace merova {

QIcon lineIcon(const QColor& colour, qreal penWidth, const std::function<void(QPainter&)>& draw) {
    constexpr int side = 48;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the icon takes the pixmap.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        draw(painter);
    }
    return QIcon(pixmap);
}

} // namespace merova
