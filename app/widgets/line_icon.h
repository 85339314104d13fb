#pragma once

#include <QColor>
#include <QIcon>

#include <functional>

class QPainter;

namespace merova {

// An icon of round-capped, round-joined lines in one colour on a transparent 48-pixel square; draw
// paints the lines in the square's coordinates.
QIcon lineIcon(const QColor& colour, qreal penWidth, const std::function<void(QPainter&)>& draw);

} // namespace merova
