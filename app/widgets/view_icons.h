#pragma once

#include <QColor>
#include <QIcon>

namespace merova {

// The line icons of the camera view, drawn on lineIcon's 48-pixel square.
QIcon backArrowIcon(const QColor& colour);
QIcon closeIcon(const QColor& colour);
QIcon scissorsIcon(const QColor& colour);
QIcon listIcon(const QColor& colour);
QIcon calendarIcon(const QColor& colour);
QIcon videoCameraIcon(const QColor& colour);
QIcon zoomInIcon(const QColor& colour);
QIcon zoomOutIcon(const QColor& colour);

} // namespace merova
