#include "widgets/timeline/timeline_painter.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <QtNumeric>

#include <algorithm>
#include <optional>

namespace merova {
namespace {

constexpr int kHoursInDay = 24;
constexpr int kMinutesInHour = 60;
constexpr double kHiddenMarker = -1.0;

constexpr double kHourTickLength = 15;
constexpr double kQuarterTickLength = 10;
constexpr double kMinuteTickLength = 7;
constexpr double kMarkerOverhang = 15;
constexpr double kLabelRaise = 15; // labels start this far above 1.5 band heights

constexpr qreal kHourTickWidth = 3;
constexpr qreal kQuarterTickWidth = 2;
constexpr qreal kMinuteTickWidth = 1;
constexpr qreal kMarkerWidth = 3;

constexpr int kHourLabelPixelSize = 16;
constexpr int kQuarterLabelPixelSize = 12;

constexpr double kQuarterDetailZoom = 4;
constexpr double kMinuteDetailZoom = 12;

const QColor kMarkerColour(0xE0, 0x40, 0xFB);
const QColor kRangeColour(0x21, 0x96, 0xF3, 180);

// Flat caps: a tick ends exactly at its length, it does not grow by half its width at each end.
QPen strokePen(const QColor& colour, qreal width) {
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::FlatCap);
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString timeLabel(int hour, int minute) {
    return twoDigits(hour) + QLatin1Char(':') + twoDigits(minute);
}

struct Label {
    double tickX;
    QString text;
};

// The ticks and labels of the scale, collected first so that each paint is set once per kind.
struct Scale {
    QVector<QLineF> hourTicks;
    QVector<QLineF> quarterTicks;
    QVector<QLineF> minuteTicks;
    QVector<Label> hourLabels;
    QVector<Label> quarterLabels;
};

Scale buildScale(double pixelsPerMinute, double bandHeight, double zoomLevel) {
    const auto tick = [bandHeight](double x, double length) {
        return QLineF(x, bandHeight, x, bandHeight + length);
    };
    Scale scale;
    for (int hour = 0; hour <= kHoursInDay; ++hour) {
        const double hourX = hour * kMinutesInHour * pixelsPerMinute;
        if (zoomLevel < kQuarterDetailZoom) {
            if (hour % 4 != 0)
                continue;
            scale.hourTicks.append(tick(hourX, kHourTickLength));
            scale.hourLabels.append({hourX, timeLabel(hour, 0)});
            continue;
        }
        scale.hourTicks.append(tick(hourX, kHourTickLength));
        scale.hourLabels.append({hourX, timeLabel(hour, 0)});
        if (hour == kHoursInDay)
            break; // the day ends at 24:00
        const bool everyMinute = zoomLevel >= kMinuteDetailZoom;
        for (int minute = 1; minute < kMinutesInHour; ++minute) {
            const double x = hourX + minute * pixelsPerMinute;
            if (minute % 15 == 0) {
                scale.quarterTicks.append(tick(x, kQuarterTickLength));
                if (everyMinute)
                    scale.quarterLabels.append({x, timeLabel(hour, minute)});
            } else if (everyMinute) {
                scale.minuteTicks.append(tick(x, kMinuteTickLength));
            }
        }
    }
    return scale;
}

void drawTicks(QPainter& painter, const QVector<QLineF>& ticks, qreal width) {
    if (ticks.isEmpty())
        return;
    painter.setPen(strokePen(Qt::white, width));
    painter.drawLines(ticks);
}

// Each label is centred on its tick with its top at `top`. Its laid-out width is its natural width,
// at most the canvas width; the time labels have no break opportunity, so a canvas narrower than a
// label (d = 0 before the width is known) leaves it on one line overflowing to the right of its tick.
void drawLabels(QPainter& painter, const QVector<Label>& labels, int pixelSize, double top,
                double canvasWidth) {
    if (labels.isEmpty())
        return;
    QFont font = painter.font();
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetricsF metrics(font);
    const double baseline = top + metrics.ascent();
    for (const Label& label : labels) {
        const double width =
            std::clamp(metrics.horizontalAdvance(label.text), 0.0, std::max(canvasWidth, 0.0));
        painter.drawText(QPointF(label.tickX - width / 2, baseline), label.text);
    }
}

int minuteOfDay(const QTime& time) {
    return time.hour() * kMinutesInHour + time.minute();
}

// The bar of one recorded range: from its start minute to its end minute of the day, the end held at
// 23:59 of the start's day when the two fall on different days of the month. Only the time of day
// counts, so a range of another day is drawn at its time of day.
std::optional<QRectF> rangeBar(const DvrDailyResponseModel::Ranges& range, double pixelsPerMinute,
                               double bandHeight) {
    if (!range.from || !range.duration)
        return std::nullopt;
    qint64 endSeconds = 0;
    if (qAddOverflow(*range.from, *range.duration, &endSeconds))
        return std::nullopt;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(*range.from);
    QDateTime end = QDateTime::fromSecsSinceEpoch(endSeconds);
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    if (start.date().day() != end.date().day())
        end = QDateTime(start.date(), QTime(23, 59, 59));
    const double left = minuteOfDay(start.time()) * pixelsPerMinute;
    const double right = minuteOfDay(end.time()) * pixelsPerMinute;
    // A negative duration on the same day gives the bar between the two minutes.
    return QRectF(QPointF(left, 0), QPointF(right, bandHeight)).normalized();
}

} // namespace

void paintTimeline(QPainter& painter, const QSizeF& size, double pixelsPerMinute,
                   const DvrDailyResponseModel& ranges, double markerPosition, double bandHeight,
                   double zoomLevel) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    if (markerPosition != kHiddenMarker) {
        painter.setPen(strokePen(kMarkerColour, kMarkerWidth));
        painter.drawLine(QLineF(markerPosition, 0, markerPosition, size.height() + kMarkerOverhang));
    }

    const Scale scale = buildScale(pixelsPerMinute, bandHeight, zoomLevel);
    drawTicks(painter, scale.hourTicks, kHourTickWidth);
    drawTicks(painter, scale.quarterTicks, kQuarterTickWidth);
    drawTicks(painter, scale.minuteTicks, kMinuteTickWidth);
    const double labelTop = 1.5 * bandHeight - kLabelRaise;
    drawLabels(painter, scale.hourLabels, kHourLabelPixelSize, labelTop, size.width());
    drawLabels(painter, scale.quarterLabels, kQuarterLabelPixelSize, labelTop, size.width());

    if (ranges.model && ranges.model->ranges) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kRangeColour);
        for (const DvrDailyResponseModel::Ranges& range : *ranges.model->ranges) {
            if (const std::optional<QRectF> bar = rangeBar(range, pixelsPerMinute, bandHeight))
                painter.drawRect(*bar);
        }
    }

    painter.restore();
}

} // namespace merova
