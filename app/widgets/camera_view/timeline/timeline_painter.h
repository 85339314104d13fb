#pragma once

#include "models/http/get/dvr_daily_response_model.h"

#include <QFont>
#include <QLineF>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>

#include <optional>

class QPainter;
class QSizeF;

namespace merova {

// The bars of a day's ranges on the canvas (see paintTimeline), worked out once per scale and list:
// turning a day of thousands of ranges into local minutes costs more than drawing them, and the
// strip repaints at every scroll step. Kept by the widget that paints, between its paints.
class TimelineBars {
public:
    // The bars of `ranges` at this scale, in list order, without the ranges that draw none; each on
    // whole pixels, its edges rounded to the nearest. Bars that follow each other in the list and
    // touch are joined into one, which covers the same columns.
    const QVector<QRect>& of(const DvrDailyResponseModel& ranges, double pixelsPerMinute, double bandHeight);

private:
    // A shared copy of the list the bars were worked out from: while it is held, the list's data stays
    // where it is, and a change to the original detaches it, so the same data means the same list.
    std::optional<QVector<DvrDailyResponseModel::Ranges>> m_list;
    double m_pixelsPerMinute = -1;
    double m_bandHeight = -1;
    QVector<QRect> m_bars;
};

// The scale's ticks and labels over the whole day (see paintTimeline), laid out once per scale and
// font: building the time labels and measuring them at every paint cost a scroll step more than
// drawing them. Kept by the widget that paints, between its paints; a paint draws those that reach
// what it repaints.
class TimelineScale {
public:
    struct Label {
        double tickX = 0;
        // The start of its baseline, where it stands whole on the canvas.
        QPointF origin;
        QString text;
    };
    // Each kind in ascending x: hour, quarter and minute ticks; hour and quarter labels.
    struct Layout {
        QVector<QLineF> ticks[3];
        QVector<Label> labels[2];
    };

    // `font` gives the labels' family (their pixel sizes are the scale's own).
    const Layout& of(double pixelsPerMinute, double bandHeight, double zoomLevel, double canvasWidth,
                     const QFont& font);

private:
    double m_pixelsPerMinute = -1;
    double m_bandHeight = -1;
    double m_zoomLevel = -1;
    double m_canvasWidth = -1;
    QFont m_font;
    Layout m_layout;
};

// Draws one recording day on the timeline's canvas, whose origin is the left end of 00:00 and the
// top of the ranges band. Three passes, each over the one before: the play-position marker, the
// 24-hour scale with its ticks and labels, and the recorded ranges as translucent bars. Nothing but
// the bars (in `bars`, when given) and the scale's layout (in `scale`, when given) is kept between
// paints; the caller's painter state is left as it was. With a clip on the painter, only the
// primitives that reach the clip's stretch of x are drawn (the picture is the same).
//
// d: pixels per minute; H: height of the ranges band; Z: zoom level (1..20), which picks the scale's
// level of detail (hours of four below 4, every hour with quarter ticks below 12, every minute from
// 12). A marker position of exactly -1 hides the marker; any other value, also one outside the day,
// draws it. Only the canvas height (the marker's length) and width (the labels' maximum width and the
// right end) are read from size. A label stands centred on its tick, except one that so would reach
// past the canvas's left or right end: that one stands whole inside, against that end. The bars are
// filled on whole pixels (their edges rounded to the nearest pixel, so each covers whole pixel
// columns), all in one call; `bars` keeps them between paints (without it they are worked out for this
// paint only).
//
// Labels use font pixel sizes (16 for hours, 12 for quarter hours): the sizes are logical pixels of
// the canvas, like all its geometry, so they do not grow with the screen's DPI setting. The family is
// the painter's current font.
//
// Incomplete records draw what they can and never fail: without the `model` sub-record or its
// `ranges` list the day has no bars (the scale and the marker are drawn as usual); a range without
// `from` or `duration`, or one whose times lie outside what a date can hold, draws no bar and the
// other ranges are drawn as usual.
void paintTimeline(QPainter& painter, const QSizeF& size, double pixelsPerMinute,
                   const DvrDailyResponseModel& ranges, double markerPosition, double bandHeight,
                   double zoomLevel, TimelineBars* bars = nullptr, TimelineScale* scale = nullptr);

} // namespace merova
