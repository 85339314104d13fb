#include "widgets/camera_view/timeline/timeline_painter.h"

#include "state/camera_view/local_times.h"
#include "widgets/theme/theme.h"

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
#include <limits>
#include <optional>
#include <utility>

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

// How far from its tick a label may reach: more than half the widest time label at 16 pixels.
constexpr double kLabelReach = 100;

constexpr QColor kMarkerColour = theme::colour::timelineMarker;
constexpr QColor kRangeColour = theme::colour::timelineRange;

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

// The stretch of x that the painter can change: its clip's, or everything without a clip. The
// widget clips to what it repaints, so that a marker tick or a scroll does not lay out the whole day.
struct VisibleSpan {
    double left = -std::numeric_limits<double>::infinity();
    double right = std::numeric_limits<double>::infinity();

    bool reaches(double from, double to) const { return to >= left && from <= right; }
};

VisibleSpan visibleSpan(const QPainter& painter) {
    if (!painter.hasClipping())
        return {};
    const QRectF clip = painter.clipBoundingRect();
    return {clip.left(), clip.right()};
}

// The ticks and labels of the scale, collected first so that each paint is set once per kind.
struct Scale {
    QVector<QLineF> hourTicks;
    QVector<QLineF> quarterTicks;
    QVector<QLineF> minuteTicks;
    QVector<Label> hourLabels;
    QVector<Label> quarterLabels;
};

// The whole day's ticks and labels, each kind in ascending x.
Scale buildScale(double pixelsPerMinute, double bandHeight, double zoomLevel) {
    Scale scale;
    const auto addTick = [&](QVector<QLineF>& ticks, double x, double length) {
        ticks.append(QLineF(x, bandHeight, x, bandHeight + length));
    };
    const auto addLabel = [&](QVector<Label>& labels, double x, int hour, int minute) {
        labels.append({x, timeLabel(hour, minute)});
    };
    for (int hour = 0; hour <= kHoursInDay; ++hour) {
        const double hourX = hour * kMinutesInHour * pixelsPerMinute;
        if (zoomLevel < kQuarterDetailZoom) {
            if (hour % 4 != 0)
                continue;
            addTick(scale.hourTicks, hourX, kHourTickLength);
            addLabel(scale.hourLabels, hourX, hour, 0);
            continue;
        }
        addTick(scale.hourTicks, hourX, kHourTickLength);
        addLabel(scale.hourLabels, hourX, hour, 0);
        if (hour == kHoursInDay)
            break; // the day ends at 24:00
        const bool everyMinute = zoomLevel >= kMinuteDetailZoom;
        for (int minute = 1; minute < kMinutesInHour; ++minute) {
            const double x = hourX + minute * pixelsPerMinute;
            if (minute % 15 == 0) {
                addTick(scale.quarterTicks, x, kQuarterTickLength);
                if (everyMinute)
                    addLabel(scale.quarterLabels, x, hour, minute);
            } else if (everyMinute) {
                addTick(scale.minuteTicks, x, kMinuteTickLength);
            }
        }
    }
    return scale;
}

// Those of `all` (in ascending x) whose x lies within [from, to]: found by halving, a day at zoom 20
// has some 1400 minute ticks and a repaint shows a few dozen.
template <typename T, typename X>
std::pair<const T*, const T*> within(const QVector<T>& all, double from, double to, X xOf) {
    const T* end = all.constData() + all.size();
    const T* first =
        std::lower_bound(all.constData(), end, from, [&](const T& item, double x) { return xOf(item) < x; });
    const T* last = std::upper_bound(first, end, to, [&](double x, const T& item) { return x < xOf(item); });
    return {first, last};
}

void drawTicks(QPainter& painter, const QVector<QLineF>& all, qreal width, const VisibleSpan& visible) {
    const auto [first, last] = within(all, visible.left - width, visible.right + width,
                                      [](const QLineF& tick) { return tick.x1(); });
    if (first == last)
        return;
    painter.setPen(strokePen(Qt::white, width));
    painter.drawLines(first, static_cast<int>(last - first));
}

void drawLabels(QPainter& painter, const QVector<TimelineScale::Label>& all, int pixelSize,
                const VisibleSpan& visible) {
    const auto [first, last] = within(all, visible.left - kLabelReach, visible.right + kLabelReach,
                                      [](const TimelineScale::Label& label) { return label.tickX; });
    if (first == last)
        return;
    QFont font = painter.font();
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (const TimelineScale::Label* label = first; label != last; ++label)
        painter.drawText(label->origin, label->text);
}

// Each label is centred on its tick with its top at `top`, except one that centred would reach past
// an end of the canvas (00:00, 24:00, a quarter near them when the day is narrow): that one stands
// whole inside, against the end. Its laid-out width is its natural width, at most the canvas width;
// the time labels have no break opportunity, so a canvas narrower than a label (d = 0 before the
// width is known) leaves it on one line overflowing to the right of its tick.
QVector<TimelineScale::Label> placeLabels(const QVector<Label>& labels, QFont font, int pixelSize, double top,
                                          double canvasWidth) {
    font.setPixelSize(pixelSize);
    const QFontMetricsF metrics(font);
    const double baseline = top + metrics.ascent();
    QVector<TimelineScale::Label> placed;
    placed.reserve(labels.size());
    for (const Label& label : labels) {
        const double width =
            std::clamp(metrics.horizontalAdvance(label.text), 0.0, std::max(canvasWidth, 0.0));
        const double left = std::clamp(label.tickX - width / 2, 0.0, std::max(canvasWidth - width, 0.0));
        placed.append({label.tickX, QPointF(left, baseline), label.text});
    }
    return placed;
}

// The bar of one recorded range: from its start minute to its end minute of the day, the end held at
// 23:59 of the start's day when the two fall on different days of the month. Only the time of day
// counts, so a range of another day is drawn at its time of day.
std::optional<QRectF> rangeBar(const DvrDailyResponseModel::Ranges& range, double pixelsPerMinute,
                               double bandHeight, LocalTimes& localTimes) {
    if (!range.from || !range.duration)
        return std::nullopt;
    qint64 endSeconds = 0;
    if (qAddOverflow(*range.from, *range.duration, &endSeconds))
        return std::nullopt;
    const std::optional<LocalMoment> start = localTimes.at(*range.from);
    const std::optional<LocalMoment> end = localTimes.at(endSeconds);
    if (!start || !end)
        return std::nullopt;
    const bool sameDayOfMonth = start->day == end->day || start->dayOfMonth() == end->dayOfMonth();
    const int endMinute = sameDayOfMonth ? end->minuteOfDay() : kHoursInDay * kMinutesInHour - 1;
    const double left = start->minuteOfDay() * pixelsPerMinute;
    const double right = endMinute * pixelsPerMinute;
    // A negative duration on the same day gives the bar between the two minutes.
    return QRectF(QPointF(left, 0), QPointF(right, bandHeight)).normalized();
}

// The bars in one call, on whole pixels and without antialiasing: the raster engine fills the pixel
// columns each covers as plain spans. As antialiased rectangles of fractional width each bar went
// through the scan converter, and a day of a thousand bars at zoom 1 took several frames to paint.
void drawBars(QPainter& painter, const QVector<QRect>& all, const VisibleSpan& visible) {
    QVector<QRect> bars;
    bars.reserve(all.size());
    for (const QRect& bar : all) {
        if (visible.reaches(bar.x(), bar.x() + bar.width()))
            bars.append(bar);
    }
    if (bars.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kRangeColour);
    painter.drawRects(bars);
}

} // namespace

const QVector<QRect>& TimelineBars::of(const DvrDailyResponseModel& ranges, double pixelsPerMinute,
                                       double bandHeight) {
    const QVector<DvrDailyResponseModel::Ranges>* list =
        ranges.model && ranges.model->ranges ? &*ranges.model->ranges : nullptr;
    const bool sameList = m_list && list
                              ? m_list->constData() == list->constData() && m_list->size() == list->size()
                              : m_list.has_value() == (list != nullptr);
    if (sameList && pixelsPerMinute == m_pixelsPerMinute && bandHeight == m_bandHeight)
        return m_bars;
    m_list = list ? std::optional(*list) : std::nullopt;
    m_pixelsPerMinute = pixelsPerMinute;
    m_bandHeight = bandHeight;
    m_bars.clear();
    if (!list)
        return m_bars;
    m_bars.reserve(list->size());
    LocalTimes localTimes;
    for (const DvrDailyResponseModel::Ranges& range : *list) {
        if (const std::optional<QRectF> bar = rangeBar(range, pixelsPerMinute, bandHeight, localTimes)) {
            const int left = qRound(bar->left());
            const QRect whole(left, qRound(bar->top()), qRound(bar->right()) - left, qRound(bar->height()));
            // A bar that starts where the one before it ends (back-to-back recordings) joins it: the
            // same columns, tinted once, and one span a row to fill instead of many.
            if (!m_bars.isEmpty() && m_bars.back().x() + m_bars.back().width() == whole.x() &&
                m_bars.back().top() == whole.top() && m_bars.back().height() == whole.height())
                m_bars.back().setWidth(m_bars.back().width() + whole.width());
            else
                m_bars.append(whole);
        }
    }
    return m_bars;
}

const TimelineScale::Layout& TimelineScale::of(double pixelsPerMinute, double bandHeight, double zoomLevel,
                                               double canvasWidth, const QFont& font) {
    if (pixelsPerMinute == m_pixelsPerMinute && bandHeight == m_bandHeight && zoomLevel == m_zoomLevel &&
        canvasWidth == m_canvasWidth && font == m_font)
        return m_layout;
    m_pixelsPerMinute = pixelsPerMinute;
    m_bandHeight = bandHeight;
    m_zoomLevel = zoomLevel;
    m_canvasWidth = canvasWidth;
    m_font = font;
    const Scale scale = buildScale(pixelsPerMinute, bandHeight, zoomLevel);
    m_layout.ticks[0] = scale.hourTicks;
    m_layout.ticks[1] = scale.quarterTicks;
    m_layout.ticks[2] = scale.minuteTicks;
    const double labelTop = 1.5 * bandHeight - kLabelRaise;
    m_layout.labels[0] = placeLabels(scale.hourLabels, font, kHourLabelPixelSize, labelTop, canvasWidth);
    m_layout.labels[1] =
        placeLabels(scale.quarterLabels, font, kQuarterLabelPixelSize, labelTop, canvasWidth);
    return m_layout;
}

void paintTimeline(QPainter& painter, const QSizeF& size, double pixelsPerMinute,
                   const DvrDailyResponseModel& ranges, double markerPosition, double bandHeight,
                   double zoomLevel, TimelineBars* bars, TimelineScale* scale) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    if (markerPosition != kHiddenMarker) {
        painter.setPen(strokePen(kMarkerColour, kMarkerWidth));
        painter.drawLine(QLineF(markerPosition, 0, markerPosition, size.height() + kMarkerOverhang));
    }

    const VisibleSpan visible = visibleSpan(painter);
    TimelineScale onceScale;
    const TimelineScale::Layout& layout =
        (scale ? *scale : onceScale).of(pixelsPerMinute, bandHeight, zoomLevel, size.width(), painter.font());
    drawTicks(painter, layout.ticks[0], kHourTickWidth, visible);
    drawTicks(painter, layout.ticks[1], kQuarterTickWidth, visible);
    drawTicks(painter, layout.ticks[2], kMinuteTickWidth, visible);
    drawLabels(painter, layout.labels[0], kHourLabelPixelSize, visible);
    drawLabels(painter, layout.labels[1], kQuarterLabelPixelSize, visible);

    TimelineBars once;
    drawBars(painter, (bars ? *bars : once).of(ranges, pixelsPerMinute, bandHeight), visible);

    painter.restore();
}

} // namespace merova
