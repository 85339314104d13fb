/*
 * Draws one day's recordings as translucent blocks along a minute scale, after the marker line, so
 * that a block covering the marker tints it.
 */
#include "widgets/timeline/timeline_painter.h"

#include <QDateTime>

// Stand-in until the full painter lands: the recorded ranges and the marker only.
namespace merova {

void paintTimeline(QPainter& painter, const QSizeF& size, double pixelsPerMinute,
                   const DvrDailyResponseModel& ranges, double markerPosition, double bandHeight,
                   double zoomLevel) {
    Q_UNUSED(zoomLevel);
    if (markerPosition != -1) {
        painter.setPen(QPen(QColor(0xE0, 0x40, 0xFB), 3));
        painter.drawLine(QPointF(markerPosition, 0), QPointF(markerPosition, size.height() + 15));
    }
    if (!ranges.model || !ranges.model->ranges)
        return;
    for (const auto& range : *ranges.model->ranges) {
        if (!range.from || !range.duration)
            continue;
        const QDateTime start = QDateTime::fromSecsSinceEpoch(*range.from);
        QDateTime end = start.addSecs(*range.duration);
        // A range that runs past midnight is cut to its first day: 20 minutes from 23:50 end at
        // 23:59:59, not at 00:10, which would lie left of the start.
        if (end.date() != start.date())
            end = QDateTime(start.date(), QTime(23, 59, 59));
        // Positions count whole minutes of local time: at 2 pixels per minute, 10:30 lies at 630 *
        // 2 = 1260.
        const double left = (start.time().hour() * 60 + start.time().minute()) * pixelsPerMinute;
        const double right = (end.time().hour() * 60 + end.time().minute()) * pixelsPerMinute;
        painter.fillRect(QRectF(QPointF(left, 0), QPointF(right, bandHeight)), QColor(0x21, 0x96, 0xF3, 180));
    }
}

} // namespace merova
