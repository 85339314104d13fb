/*
 * Checks paintTimeline() by its drawing calls and, where blending or clipping matters, by its
 * pixels. Most tests fill a PaintCall, let paintRecorded() run the painter on a recording device,
 * and then sort the primitives by kind, pen colour, stroke width or font size to compare them with
 * positions worked out from minutes of the day. Expected range times are built at a fixed offset
 * from UTC, while the painter reads them in the local time zone. The later tests compare a paint
 * that is clipped, or that reuses kept bars or a kept scale, with a plain one of the same input.
 */
#include "widgets/camera_view/timeline/timeline_painter.h"

#include "recording_paint_device.h"
#include "support/scoped_time_zone.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace merova {
namespace {

using test::RecordedPrimitive;
using Kind = RecordedPrimitive::Kind;
using Ranges = DvrDailyResponseModel::Ranges;

// Height of the band, and of the canvas as well, wherever a test does not set its own.
constexpr double kBand = 50;
// Marker lines are told apart from the ticks by this colour alone, so it must differ from the
// ticks' white.
const QColor kMarkerColour(0xE0, 0x40, 0xFB);
const QColor kRangeColour(0x21, 0x96, 0xF3, 180);

// The arguments of one paint, with defaults for what a test does not care about. Callers use
// designated initialisers, which must follow the order of declaration, so moving a field breaks
// them.
struct PaintCall {
    double pixelsPerMinute = 1;
    double bandHeight = kBand;
    double zoomLevel = 1;
    // Exactly -1 hides the marker; other negative positions are drawn.
    double markerPosition = -1;
    DvrDailyResponseModel ranges{};
    // Does not follow bandHeight: a test that sets only the band to 55 still paints on a canvas of
    // 50.
    double canvasHeight = kBand;
};

// The canvas the timeline gives the painter: the whole day wide, the band high.
QVector<RecordedPrimitive> paintRecorded(const PaintCall& call) {
    const QSizeF canvas(1440 * call.pixelsPerMinute, call.canvasHeight);
    // The device is rounded up to whole pixels and is at least 1 by 1, so the painter has
    // something to paint on even when the scale is 0 and the canvas has no width. At 0.5 pixels
    // per minute it is 720 wide.
    test::RecordingPaintDevice device(
        QSize(std::max(1, int(std::ceil(canvas.width()))), std::max(1, int(std::ceil(canvas.height())))));
    QPainter painter(&device);
    paintTimeline(painter, canvas, call.pixelsPerMinute, call.ranges, call.markerPosition, call.bandHeight,
                  call.zoomLevel);
    // Painting is finished before the record is read. The record is returned by value because the
    // device and its engine end with this function.
    painter.end();
    return device.primitives();
}

// Keeps the order of drawing, which the tests of ranges and labels compare against.
std::vector<RecordedPrimitive> ofKind(const QVector<RecordedPrimitive>& primitives, Kind kind) {
    std::vector<RecordedPrimitive> found;
    std::copy_if(primitives.begin(), primitives.end(), std::back_inserter(found),
                 [kind](const RecordedPrimitive& p) { return p.kind == kind; });
    return found;
}

// White lines of one stroke width, left to right.
std::vector<QLineF> whiteLines(const QVector<RecordedPrimitive>& primitives, qreal width) {
    // The stroke width tells the kinds of tick apart: 3 for hours, 2 for quarters, 1 for minutes.
    // Sorting by x makes the result independent of the order in which the painter draws them.
    std::vector<QLineF> lines;
    for (const RecordedPrimitive& p : ofKind(primitives, Kind::Line)) {
        if (p.pen.color() == QColor(Qt::white) && p.pen.widthF() == width)
            lines.push_back(p.line);
    }
    std::sort(lines.begin(), lines.end(), [](const QLineF& a, const QLineF& b) { return a.x1() < b.x1(); });
    return lines;
}

// Returns whole primitives and not just lines, because the marker test also looks at the pen's
// alpha, width and cap.
std::vector<RecordedPrimitive> markerLines(const QVector<RecordedPrimitive>& primitives) {
    std::vector<RecordedPrimitive> lines;
    for (const RecordedPrimitive& p : ofKind(primitives, Kind::Line)) {
        if (p.pen.color() == kMarkerColour)
            lines.push_back(p);
    }
    return lines;
}

// Hour labels have 16 pixels and quarter labels 12. The result is not sorted, so a comparison by
// index expects the painter to go from left to right.
std::vector<RecordedPrimitive> labels(const QVector<RecordedPrimitive>& primitives, int pixelSize) {
    std::vector<RecordedPrimitive> found;
    for (const RecordedPrimitive& p : ofKind(primitives, Kind::Text)) {
        if (p.font.pixelSize() == pixelSize)
            found.push_back(p);
    }
    return found;
}

// Seconds since the epoch of a wall-clock time at a fixed offset from UTC, so that the test's
// expectations do not go through the local time zone it tests.
qint64 epochAt(QDate date, QTime time, int offsetHours) {
    // For example 09:15 at an offset of 3 hours is 06:15 UTC, whatever the zone of the machine.
    return QDateTime(date, time, QTimeZone(offsetHours * 3600)).toSecsSinceEpoch();
}

// Tests that build ranges with this offset and expect the same time of day back need a local time
// zone at +03:00 on those dates, unless they set a zone themselves.
constexpr int kIstanbul = 3; // Europe/Istanbul keeps +03:00 the whole year

// Both the model and its list of ranges can be absent in a record, so the model has to be created
// before the list can be put into it.
DvrDailyResponseModel dayOf(QVector<Ranges> ranges) {
    DvrDailyResponseModel record;
    record.model.emplace();
    record.model->ranges = std::move(ranges);
    return record;
}

// ---- Scale ----------------------------------------------------------------------------------------

struct ScaleCase {
    // Also becomes the last part of the generated test's name, so it may hold only letters, digits
    // and underscores and must not repeat within the suite.
    std::string name;
    // Chooses the level of detail, while pixelsPerMinute places things; the cases vary the two
    // independently.
    double zoomLevel;
    double pixelsPerMinute;
    double bandHeight;
    std::vector<int> labelledHours; // hours with a tick and a label
    bool quarterTicks;
    bool minuteDetail; // minute ticks and quarter labels
};

// GoogleTest finds this by argument type and prints the case's name; without it a failure would
// show the raw bytes of the struct. The other PrintTo functions serve the same end.
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class TimelineScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// Works out the complete list of ticks and labels for the case and compares it with what was
// drawn, so one missing and one too many both fail.
TEST_P(TimelineScaleTest, DrawsTheTicksAndCentredLabelsOfItsLevelOfDetail) {
    const ScaleCase& c = GetParam();
    const double d = c.pixelsPerMinute;
    const double h = c.bandHeight;
    const QVector<RecordedPrimitive> drawn =
        paintRecorded({.pixelsPerMinute = d, .bandHeight = h, .zoomLevel = c.zoomLevel});

    std::vector<double> hourXs;
    std::vector<QString> hourTexts;
    for (int hour : c.labelledHours) {
        // Hour 24 is a label of its own, "24:00", at the right end of the day: 1440 pixels at a
        // scale of 1.
        hourXs.push_back(hour * 60 * d);
        hourTexts.push_back(QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
    }
    std::vector<double> quarterXs, minuteXs;
    std::vector<QString> quarterTexts;
    // Minute 0 is left out because it belongs to the hour ticks. At full detail this yields 24 * 3
    // = 72 quarters and 24 * 56 = 1344 minutes.
    for (int hour = 0; hour < 24; ++hour) {
        for (int minute = 1; minute < 60; ++minute) {
            const double x = (hour * 60 + minute) * d;
            if (minute % 15 != 0) {
                if (c.minuteDetail)
                    minuteXs.push_back(x);
                continue;
            }
            // Quarter ticks and quarter labels are switched separately: from zoom 4 the ticks
            // appear, and from zoom 12 their labels too.
            if (c.quarterTicks)
                quarterXs.push_back(x);
            if (c.minuteDetail)
                quarterTexts.push_back(QStringLiteral("%1:%2")
                                           .arg(hour, 2, 10, QLatin1Char('0'))
                                           .arg(minute, 2, 10, QLatin1Char('0')));
        }
    }

    // Ticks hang from the band's bottom edge: 15, 10 and 7 pixels at widths 3, 2 and 1, flat-capped.
    const auto expectTicks = [&](qreal width, const std::vector<double>& xs, double length) {
        SCOPED_TRACE(testing::Message() << "tick width " << width);
        const std::vector<QLineF> ticks = whiteLines(drawn, width);
        // A fatal assertion leaves just this lambda, which is enough to keep the loop below from
        // indexing past the end; the checks after the call still run.
        ASSERT_EQ(ticks.size(), xs.size());
        for (size_t i = 0; i < xs.size(); ++i) {
            EXPECT_DOUBLE_EQ(ticks[i].x1(), xs[i]) << i;
            EXPECT_DOUBLE_EQ(ticks[i].x2(), xs[i]) << i;
            EXPECT_DOUBLE_EQ(ticks[i].y1(), h) << i;
            EXPECT_DOUBLE_EQ(ticks[i].y2(), h + length) << i;
        }
    };
    expectTicks(3, hourXs, 15);
    expectTicks(2, quarterXs, 10);
    expectTicks(1, minuteXs, 7);
    for (const RecordedPrimitive& line : ofKind(drawn, Kind::Line))
        EXPECT_EQ(line.pen.capStyle(), Qt::FlatCap);

    // Each label: white, centred on its tick, its top at 1.5 H - 15; one that centred would reach
    // past an end of the day stands whole inside, against that end.
    const double dayWidth = 1440 * d;
    // At a scale of 1 the label "00:00" has its tick at 0, so centring would put its left edge at
    // minus half its width, and it is expected at 0 instead. "24:00" is pushed back in the same
    // way until its right edge meets 1440.
    const auto expectLabels = [&](int pixelSize, const std::vector<double>& xs,
                                  const std::vector<QString>& texts) {
        SCOPED_TRACE(testing::Message() << "label size " << pixelSize);
        const std::vector<RecordedPrimitive> found = labels(drawn, pixelSize);
        ASSERT_EQ(found.size(), texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(found[i].text, texts[i]) << i;
            EXPECT_EQ(found[i].pen.color(), QColor(Qt::white)) << i;
            EXPECT_GT(found[i].textWidth, 0) << i;
            const double left = found[i].baselineOrigin.x();
            const double centredLeft = xs[i] - found[i].textWidth / 2;
            if (centredLeft < 0)
                EXPECT_NEAR(left, 0, 0.01) << texts[i].toStdString();
            else if (centredLeft + found[i].textWidth > dayWidth)
                EXPECT_NEAR(left + found[i].textWidth, dayWidth, 0.01) << texts[i].toStdString();
            else
                EXPECT_NEAR(left, centredLeft, 0.01) << texts[i].toStdString();
            // The baseline less the ascent is the top of the text: 1.5 * 50 - 15 = 60 for the
            // usual band and 67.5 for one of 55.
            EXPECT_NEAR(found[i].baselineOrigin.y() - found[i].textAscent, 1.5 * h - 15, 0.01) << i;
        }
    };
    expectLabels(16, hourXs, hourTexts);
    expectLabels(12, quarterXs, quarterTexts);
    // Catches text in any other font size, which the two calls above would not see.
    EXPECT_EQ(ofKind(drawn, Kind::Text).size(), hourTexts.size() + quarterTexts.size());

    // No marker (-1), no ranges, and nothing turned into paths.
    EXPECT_TRUE(markerLines(drawn).empty());
    // Line, text, rectangle and path are the recorded kinds; a scale painted without marker or
    // ranges uses the first two.
    EXPECT_TRUE(ofKind(drawn, Kind::Rect).empty());
    EXPECT_TRUE(ofKind(drawn, Kind::Path).empty());
}

const std::vector<int> kEveryFourthHour{0, 4, 8, 12, 16, 20, 24};
std::vector<int> everyHour() {
    // 25 entries, since both midnights count: 0 at the start and 24 at the end.
    std::vector<int> hours(25);
    for (int i = 0; i <= 24; ++i)
        hours[i] = i;
    return hours;
}

// The cases sit on both sides of each threshold: 3.99 still shows every fourth hour and 4 every
// hour with quarter ticks; 11.99 has no minute detail and 12 has it.
INSTANTIATE_TEST_SUITE_P(LevelsOfDetail, TimelineScaleTest,
                         ::testing::Values(ScaleCase{"Z1", 1, 1, kBand, kEveryFourthHour, false, false},
                                           ScaleCase{"Z3_99", 3.99, 2, kBand, kEveryFourthHour, false, false},
                                           ScaleCase{"Z4", 4, 1, kBand, everyHour(), true, false},
                                           ScaleCase{"Z4_TallBand", 4, 2, 55, everyHour(), true, false},
                                           ScaleCase{"Z11_99", 11.99, 1, kBand, everyHour(), true, false},
                                           ScaleCase{"Z12", 12, 1, kBand, everyHour(), true, true},
                                           ScaleCase{"Z20", 20, 0.5, kBand, everyHour(), true, true}),
                         [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

// The labels at the ends of the day: drawn centred on their ticks they were cut by the strip's ends.
struct EdgeLabelCase {
    std::string name;
    double zoomLevel;
    double pixelsPerMinute;
    QString text;
    int minuteOfDay; // of its tick
    int pixelSize;
    // The place where the label is expected; it selects the checks made in the test's switch.
    enum Place { AgainstTheLeftEnd, Centred, AgainstTheRightEnd } place;
};

void PrintTo(const EdgeLabelCase& c, std::ostream* os) {
    *os << c.name;
}

class TimelineEdgeLabelTest : public ::testing::TestWithParam<EdgeLabelCase> {};

// Whatever its place, the label must lie between 0 and the width of the day, with 0.01 of a pixel
// allowed for rounding. The switch then checks where in the day it stands.
TEST_P(TimelineEdgeLabelTest, ALabelThatWouldBeCutStandsWholeInsideTheDay) {
    const EdgeLabelCase& c = GetParam();
    const double dayWidth = 1440 * c.pixelsPerMinute;
    const QVector<RecordedPrimitive> drawn =
        paintRecorded({.pixelsPerMinute = c.pixelsPerMinute, .zoomLevel = c.zoomLevel});
    const std::vector<RecordedPrimitive> found = labels(drawn, c.pixelSize);
    const auto label = std::find_if(found.begin(), found.end(),
                                    [&](const RecordedPrimitive& p) { return p.text == c.text; });
    // Guards the dereference below: a label that was not drawn ends the test here.
    ASSERT_NE(label, found.end());
    const double left = label->baselineOrigin.x();
    const double right = left + label->textWidth;
    const double tickX = c.minuteOfDay * c.pixelsPerMinute;
    EXPECT_GE(left, -0.01);
    EXPECT_LE(right, dayWidth + 0.01);
    switch (c.place) {
    case EdgeLabelCase::AgainstTheLeftEnd:
        EXPECT_NEAR(left, 0, 0.01);
        // A label pushed in from an end has its middle more than a pixel away from its tick, so a
        // label that merely happened to fit does not pass as a moved one.
        EXPECT_GT((left + right) / 2, tickX + 1) << "moved in, off the centre of its tick";
        break;
    case EdgeLabelCase::Centred:
        EXPECT_NEAR((left + right) / 2, tickX, 0.01);
        break;
    case EdgeLabelCase::AgainstTheRightEnd:
        EXPECT_NEAR(right, dayWidth, 0.01);
        EXPECT_LT((left + right) / 2, tickX - 1) << "moved in, off the centre of its tick";
        break;
    }
}

// At half a pixel per minute the day is 720 wide. 00:15 has its tick at 7.5, so a label wider than
// 15 pixels would cross the left end, and 23:45 at 712.5 mirrors it. 00:45 at 22.5 has room for 45
// pixels and stays centred.
INSTANTIATE_TEST_SUITE_P(
    EndsOfTheDay, TimelineEdgeLabelTest,
    ::testing::Values(
        EdgeLabelCase{"MidnightAtZ1", 1, 1, QStringLiteral("00:00"), 0, 16, EdgeLabelCase::AgainstTheLeftEnd},
        EdgeLabelCase{"DayEndAtZ1", 1, 1, QStringLiteral("24:00"), 1440, 16,
                      EdgeLabelCase::AgainstTheRightEnd},
        EdgeLabelCase{"FourOClockAtZ1", 1, 1, QStringLiteral("04:00"), 240, 16, EdgeLabelCase::Centred},
        EdgeLabelCase{"TwentyOClockAtZ1", 1, 1, QStringLiteral("20:00"), 1200, 16, EdgeLabelCase::Centred},
        EdgeLabelCase{"MidnightOnAWideDay", 4, 8, QStringLiteral("00:00"), 0, 16,
                      EdgeLabelCase::AgainstTheLeftEnd},
        EdgeLabelCase{"OneOClockOnAWideDay", 4, 8, QStringLiteral("01:00"), 60, 16, EdgeLabelCase::Centred},
        EdgeLabelCase{"DayEndOnAWideDay", 4, 8, QStringLiteral("24:00"), 1440, 16,
                      EdgeLabelCase::AgainstTheRightEnd},
        // Minute detail on a narrow day: the quarters next to the ends reach past them too.
        EdgeLabelCase{"QuarterPastMidnightOnANarrowDay", 20, 0.5, QStringLiteral("00:15"), 15, 12,
                      EdgeLabelCase::AgainstTheLeftEnd},
        EdgeLabelCase{"QuarterToMidnightOnANarrowDay", 20, 0.5, QStringLiteral("23:45"), 1425, 12,
                      EdgeLabelCase::AgainstTheRightEnd},
        EdgeLabelCase{"QuarterToOneOnANarrowDay", 20, 0.5, QStringLiteral("00:45"), 45, 12,
                      EdgeLabelCase::Centred}),
    [](const testing::TestParamInfo<EdgeLabelCase>& info) { return info.param.name; });

// Covers a scale of 0, where each minute of the day maps to x = 0. Zoom 12 brings in all kinds of
// ticks and labels, and the range adds a bar.
TEST(TimelinePainterTest, WithNoWidthYetEverythingCollapsesOntoTheLeftEdge) {
    Ranges morning{.duration = 3600, .from = epochAt(QDate(2024, 3, 10), QTime(9, 0), kIstanbul)};
    const QVector<RecordedPrimitive> drawn =
        paintRecorded({.pixelsPerMinute = 0, .zoomLevel = 12, .ranges = dayOf({morning})});

    // Without this the loop would pass on an empty record.
    ASSERT_FALSE(drawn.isEmpty());
    for (const RecordedPrimitive& p : drawn) {
        switch (p.kind) {
        case Kind::Line:
            EXPECT_EQ(p.line.x1(), 0);
            EXPECT_EQ(p.line.x2(), 0);
            break;
        case Kind::Text:
            // Laid out at most as wide as the canvas, which has no width: the left edge is the tick.
            EXPECT_EQ(p.baselineOrigin.x(), 0) << p.text.toStdString();
            break;
        case Kind::Rect:
            // The bar is still drawn, with no width but the full height of the band.
            EXPECT_EQ(p.rect, QRectF(0, 0, 0, kBand));
            break;
        case Kind::Path:
            ADD_FAILURE() << "unexpected path";
            break;
        }
    }
}

// ---- Marker ---------------------------------------------------------------------------------------

struct MarkerCase {
    std::string name;
    double position;
    double canvasHeight;
    bool drawn;
};

void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << c.name;
}

class TimelineMarkerTest : public ::testing::TestWithParam<MarkerCase> {};

// The line runs from the top of the canvas to 15 pixels below its end: to 65 for a canvas of 50
// and to 95 for one of 80. It follows the height of the canvas, not that of the band.
TEST_P(TimelineMarkerTest, DrawsAPurpleLineDownPastTheCanvasUnlessHidden) {
    const MarkerCase& c = GetParam();
    const QVector<RecordedPrimitive> drawn =
        paintRecorded({.zoomLevel = 4, .markerPosition = c.position, .canvasHeight = c.canvasHeight});

    const std::vector<RecordedPrimitive> markers = markerLines(drawn);
    if (!c.drawn) {
        EXPECT_TRUE(markers.empty());
        return;
    }
    // Exactly one line, which also makes the index below valid.
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].line, QLineF(c.position, 0, c.position, c.canvasHeight + 15));
    EXPECT_EQ(markers[0].pen.color().alpha(), 255);
    EXPECT_EQ(markers[0].pen.widthF(), 3);
    EXPECT_EQ(markers[0].pen.capStyle(), Qt::FlatCap);
    // The first pass: everything else is drawn over it.
    EXPECT_EQ(drawn.front().pen.color(), kMarkerColour);
}

// Exactly -1 means hidden. A position of -0.5, or one of 5000 on a day 1440 wide, is drawn where
// it says and is not held to the day.
INSTANTIATE_TEST_SUITE_P(Positions, TimelineMarkerTest,
                         ::testing::Values(MarkerCase{"Hidden", -1, kBand, false},
                                           MarkerCase{"Inside", 100.5, kBand, true},
                                           MarkerCase{"AtZero", 0, kBand, true},
                                           MarkerCase{"NegativeButNotMinusOne", -0.5, kBand, true},
                                           MarkerCase{"BeyondTheDay", 5000, kBand, true},
                                           MarkerCase{"TallerCanvas", 300, 80, true}),
                         [](const testing::TestParamInfo<MarkerCase>& info) { return info.param.name; });

// ---- Ranges ---------------------------------------------------------------------------------------

struct RangeCase {
    std::string name;
    // The times go in as seconds since the epoch; the two minutes below are those of the local day
    // at which the bar's edges are expected.
    Ranges range;
    double leftMinute;
    double rightMinute;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class TimelineRangeTest : public ::testing::TestWithParam<RangeCase> {};

// Two pixels per minute tell minutes from pixels: 09:15 to 10:45 is minute 555 to 645 and must be
// drawn from x = 1110 to 1290.
TEST_P(TimelineRangeTest, DrawsATranslucentBlueBarOverTheBandFromTheStartMinuteToTheEndMinute) {
    const RangeCase& c = GetParam();
    constexpr double d = 2;
    const QVector<RecordedPrimitive> drawn = paintRecorded(
        {.pixelsPerMinute = d, .zoomLevel = 4, .markerPosition = 10, .ranges = dayOf({c.range})});

    const std::vector<RecordedPrimitive> bars = ofKind(drawn, Kind::Rect);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].rect, QRectF(QPointF(c.leftMinute * d, 0), QPointF(c.rightMinute * d, kBand)));
    EXPECT_EQ(bars[0].brush.style(), Qt::SolidPattern);
    EXPECT_EQ(bars[0].brush.color(), kRangeColour);
    EXPECT_EQ(bars[0].pen.style(), Qt::NoPen);
    // The last pass: the translucent bar lies over the marker and the scale.
    EXPECT_EQ(drawn.back().kind, Kind::Rect);
}

// Used by constants further down. Within one source file such objects are initialised in the order
// they are defined, so it has to stay above them.
const QDate kDay(2024, 3, 10);

// Seconds are cut off at each edge, so a range of 20 s within 10:00 gives a bar of no width that
// is still drawn. 23:30 plus two hours ends on another day of the month and is held at minute
// 1439. 10 January 12:00 plus 31 days and one hour ends on 10 February at 13:00: the day of the
// month is the same, so the end stays at its own 780.
INSTANTIATE_TEST_SUITE_P(
    LocalTimes, TimelineRangeTest,
    ::testing::Values(
        RangeCase{
            "WithinTheDay", {.duration = 90 * 60, .from = epochAt(kDay, QTime(9, 15), kIstanbul)}, 555, 645},
        // 09:15:59 for 61 s ends 09:17:00: both edges drop their seconds.
        RangeCase{
            "SecondsDropped", {.duration = 61, .from = epochAt(kDay, QTime(9, 15, 59), kIstanbul)}, 555, 557},
        RangeCase{
            "WithinOneMinute", {.duration = 20, .from = epochAt(kDay, QTime(10, 0, 5), kIstanbul)}, 600, 600},
        // Past midnight: held at 23:59:59 of the start's day, one minute short of the day's end.
        RangeCase{"PastMidnight",
                  {.duration = 2 * 3600, .from = epochAt(kDay, QTime(23, 30), kIstanbul)},
                  1410,
                  1439},
        RangeCase{"EndsExactlyAtMidnight",
                  {.duration = 30 * 60, .from = epochAt(kDay, QTime(23, 30), kIstanbul)},
                  1410,
                  1439},
        // Starting the evening before and ending on the day: from the start's time of day to 23:59.
        RangeCase{"FromThePreviousDay",
                  {.duration = 20 * 60, .from = epochAt(kDay.addDays(-1), QTime(23, 50), kIstanbul)},
                  1430,
                  1439},
        RangeCase{"WhollyOnAnotherDay",
                  {.duration = 3600, .from = epochAt(QDate(2020, 1, 1), QTime(8, 0), kIstanbul)},
                  480,
                  540},
        // Only the day of the month is compared: a month later on the same day is not held at 23:59.
        RangeCase{
            "SameDayOfTheNextMonth",
            {.duration = 31 * 86400 + 3600, .from = epochAt(QDate(2024, 1, 10), QTime(12, 0), kIstanbul)},
            720,
            780}),
    [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

// The starts jump from 14:00 back to 02:00 and on to 20:00. The bars must come out as 840, 120 and
// 1200, so the painter may not sort the list; sorting would also change which of two overlapping
// bars lies on top.
TEST(TimelinePainterTest, DrawsEveryRangeInListOrder) {
    const QVector<Ranges> list{{.duration = 600, .from = epochAt(kDay, QTime(14, 0), kIstanbul)},
                               {.duration = 600, .from = epochAt(kDay, QTime(2, 0), kIstanbul)},
                               {.duration = 600, .from = epochAt(kDay, QTime(20, 0), kIstanbul)}};
    const std::vector<RecordedPrimitive> bars = ofKind(paintRecorded({.ranges = dayOf(list)}), Kind::Rect);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].rect, QRectF(840, 0, 10, kBand));
    EXPECT_EQ(bars[1].rect, QRectF(120, 0, 10, kBand));
    EXPECT_EQ(bars[2].rect, QRectF(1200, 0, 10, kBand));
}

// The machine's time zone decides the time of day: the same evening range lies within the day under
// UTC and runs past midnight in Istanbul.
TEST(TimelinePainterTest, RangesAreDrawnInTheMachinesTimeZone) {
    // 20:30 to 22:30 in UTC is minute 1230 to 1350. In Istanbul the same seconds are 23:30 to
    // 01:30, so the bar starts at 1410 and is held at 1439.
    const Ranges evening{.duration = 2 * 3600, .from = epochAt(kDay, QTime(20, 30), 0)};

    struct ZoneCase {
        const char* zone;
        QRectF bar;
    };
    for (const ZoneCase& c : {ZoneCase{"UTC", QRectF(QPointF(1230, 0), QPointF(1350, kBand))},
                              ZoneCase{"Europe/Istanbul", QRectF(QPointF(1410, 0), QPointF(1439, kBand))}}) {
        SCOPED_TRACE(c.zone);
        // Named so that it lives to the end of the loop's body; an unnamed temporary would be gone
        // before the painting starts.
        const test::ScopedTimeZone zone(c.zone);
        const std::vector<RecordedPrimitive> bars =
            ofKind(paintRecorded({.ranges = dayOf({evening})}), Kind::Rect);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0].rect, c.bar);
    }
}

// Around the switches to and from summer time the offset changes within the day: every range's
// start and end minutes are those of the local clock, however the list jumps between days.
TEST(TimelinePainterTest, RangesFollowTheClockAcrossSummerTimeSwitches) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    QVector<Ranges> list;
    for (const QDate day :
         {QDate(2024, 3, 31), QDate(2024, 10, 27), QDate(2024, 3, 30), QDate(2024, 10, 27)}) {
        // Every 20 minutes from 00:10 (+01:00 or +02:00) to the evening, 15 minutes long.
        const qint64 first = QDateTime(day, QTime(0, 10), QTimeZone(3600)).toSecsSinceEpoch();
        // 60 ranges for each of the four days. The last one ends by 21:05 on the local clock, so
        // none is held at the end of the day, and the five minutes between them keep neighbours
        // from being joined into one bar.
        for (qint64 start = first; start < first + 20 * 3600; start += 20 * 60)
            list.append({.duration = 15 * 60, .from = start});
    }
    const std::vector<RecordedPrimitive> bars = ofKind(paintRecorded({.ranges = dayOf(list)}), Kind::Rect);
    ASSERT_EQ(bars.size(), size_t(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Each expected time is converted on its own from its epoch seconds, so an offset carried
        // over from the range before would show up as a difference.
        const QTime start = QDateTime::fromSecsSinceEpoch(*list[i].from).time();
        const QTime end = QDateTime::fromSecsSinceEpoch(*list[i].from + *list[i].duration).time();
        SCOPED_TRACE(start.toString().toStdString());
        // A range across the hour that repeats in autumn may end before it starts on the clock.
        const int startMinute = start.hour() * 60 + start.minute();
        const int endMinute = end.hour() * 60 + end.minute();
        // In October the range from 02:50 summer time ends at 02:05 winter time, so minutes 170
        // and 125 give a bar from 125 to 170. In March 01:50 plus 15 minutes is 03:05, a bar from
        // 110 to 185.
        EXPECT_EQ(bars[size_t(i)].rect.left(), std::min(startMinute, endMinute));
        EXPECT_EQ(bars[size_t(i)].rect.right(), std::max(startMinute, endMinute));
    }
}

// ---- Clipping -------------------------------------------------------------------------------------

// The strip repaints only the columns that changed: with a clip, the painter skips what lies outside
// it, and the pixels inside are the same as those of a whole paint.
TEST(TimelinePainterTest, AClippedPaintSkipsWhatLiesOutsideAndLooksTheSameInside) {
    QVector<Ranges> list;
    // 206 ranges of four minutes, with three minutes free after each, so there are many separate
    // bars both inside and outside each clip.
    for (int minute = 0; minute < 1440; minute += 7)
        list.append({.duration = 4 * 60, .from = epochAt(kDay, QTime(minute / 60, minute % 60), kIstanbul)});
    const DvrDailyResponseModel day = dayOf(list);
    struct ClipCase {
        double zoom;
        double pixelsPerMinute;
        QRect clip;
    };
    for (const ClipCase& c :
         {ClipCase{1, 1, QRect(700, 0, 7, 80)}, ClipCase{4, 2, QRect(1190, 0, 60, 80)},
          ClipCase{12, 8, QRect(4780, 0, 300, 80)}, ClipCase{20, 12, QRect(0, 0, 90, 80)}}) {
        SCOPED_TRACE(c.zoom);
        const QSizeF canvas(1440 * c.pixelsPerMinute, kBand);
        // Moves the canvas so that origin lands on the device's corner. The clip is set after the
        // move and is therefore given in canvas coordinates, like everything the painter draws.
        const auto paint = [&](QPaintDevice& device, std::optional<QRect> clip, QPoint origin) {
            QPainter painter(&device);
            painter.translate(-origin);
            if (clip)
                painter.setClipRect(*clip);
            // The marker stands in the middle of the clip, so the comparison of pixels covers it
            // too.
            paintTimeline(painter, canvas, c.pixelsPerMinute, day, c.clip.center().x(), kBand, c.zoom);
        };
        // Both images are just as large as the clip. The whole paint gets no clip rectangle and is
        // cut by the image's edges alone.
        QImage whole(c.clip.size(), QImage::Format_ARGB32_Premultiplied);
        QImage clipped(c.clip.size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::black);
        clipped.fill(Qt::black);
        paint(whole, std::nullopt, c.clip.topLeft());
        paint(clipped, c.clip, c.clip.topLeft());
        // Labels and ticks that cross the clip's edge must be drawn as well; skipping them would
        // leave pixels that differ from the whole paint.
        EXPECT_EQ(clipped, whole);

        // Equal pixels do not show that anything was skipped, so both paints are repeated on
        // recording devices that hold the whole canvas and the calls are counted.
        test::RecordingPaintDevice all(canvas.toSize());
        test::RecordingPaintDevice some(canvas.toSize());
        paint(all, std::nullopt, {});
        paint(some, c.clip, {});
        // The clipped paint must make fewer than a quarter of the calls. The widest clip, 300
        // pixels at 8 per minute, spans under 38 of the 1440 minutes.
        EXPECT_LT(some.primitives().size() * 4, all.primitives().size());
    }
}

// ---- Bars kept between paints ---------------------------------------------------------------------

// A keeper of the bars gives each paint the bars a paint without it works out, when the scale, the band
// or the list changes between paints too.
TEST(TimelinePainterTest, KeptBarsFollowTheScaleTheBandAndTheList) {
    const QVector<Ranges> morning{{.duration = 600, .from = epochAt(kDay, QTime(9, 0), kIstanbul)},
                                  {.duration = 1800, .from = epochAt(kDay, QTime(11, 30), kIstanbul)}};
    const QVector<Ranges> evening{{.duration = 3600, .from = epochAt(kDay, QTime(20, 0), kIstanbul)}};
    const DvrDailyResponseModel first = dayOf(morning);
    const DvrDailyResponseModel second = dayOf(evening);
    // With a null keeper the bars are worked out afresh, which gives the reference for the same
    // call with a keeper.
    const auto barsOf = [](const PaintCall& call, TimelineBars* kept) {
        test::RecordingPaintDevice device(
            QSize(int(1440 * call.pixelsPerMinute) + 1, int(call.bandHeight) + 1));
        QPainter painter(&device);
        paintTimeline(painter, QSizeF(1440 * call.pixelsPerMinute, call.bandHeight), call.pixelsPerMinute,
                      call.ranges, call.markerPosition, call.bandHeight, call.zoomLevel, kept);
        painter.end();
        std::vector<QRectF> rects;
        for (const RecordedPrimitive& p : ofKind(device.primitives(), Kind::Rect))
            rects.push_back(p.rect);
        return rects;
    };
    // Lives outside the loop, so each call meets what the calls before it left behind.
    TimelineBars kept;
    // The order matters. After an exact repeat, the scale and zoom change, then the band, then the
    // list, and last the list is empty. A keeper that misses one of these changes returns the bars
    // of the call before.
    for (const PaintCall& call :
         {PaintCall{.pixelsPerMinute = 1, .ranges = first}, PaintCall{.pixelsPerMinute = 1, .ranges = first},
          PaintCall{.pixelsPerMinute = 4, .zoomLevel = 4, .ranges = first},
          PaintCall{.pixelsPerMinute = 4, .bandHeight = 30, .zoomLevel = 4, .ranges = first},
          PaintCall{.pixelsPerMinute = 4, .bandHeight = 30, .zoomLevel = 4, .ranges = second},
          PaintCall{.pixelsPerMinute = 4, .bandHeight = 30, .zoomLevel = 4, .ranges = {}}}) {
        SCOPED_TRACE(testing::Message() << call.pixelsPerMinute << " " << call.bandHeight);
        EXPECT_EQ(barsOf(call, &kept), barsOf(call, nullptr));
    }
}

// ---- Scale kept between paints --------------------------------------------------------------------

// A keeper of the scale gives each paint the ticks and labels a paint without it draws, when the
// scale, the band, the canvas width or the painter's font changes between paints, also through a
// clip.
TEST(TimelinePainterTest, KeptScaleFollowsTheScaleTheBandTheWidthAndTheFont) {
    struct ScaleCall {
        double pixelsPerMinute;
        double zoomLevel;
        double bandHeight = kBand;
        // A width of its own makes the canvas narrower than the day without changing the scale.
        double canvasWidth = 0; // the whole day when 0
        const char* family = "DejaVu Sans";
        std::optional<QRect> clip;
    };
    const auto scaleOf = [](const ScaleCall& call, TimelineScale* kept) {
        const double width = call.canvasWidth > 0 ? call.canvasWidth : 1440 * call.pixelsPerMinute;
        test::RecordingPaintDevice device(QSize(int(std::ceil(width)) + 1, 100));
        QPainter painter(&device);
        painter.setFont(QFont(QString::fromLatin1(call.family)));
        if (call.clip)
            painter.setClipRect(*call.clip);
        // No ranges and no marker, so what is recorded is text and lines; the conversion below
        // relies on this when it treats whatever is not text as a line.
        paintTimeline(painter, QSizeF(width, call.bandHeight), call.pixelsPerMinute, {}, -1, call.bandHeight,
                      call.zoomLevel, nullptr, kept);
        painter.end();
        // Each primitive becomes one line of text, which makes a difference readable in the
        // failure message and compares kind, place, font and stroke in one go.
        std::vector<std::string> drawn;
        for (const RecordedPrimitive& p : device.primitives()) {
            QString line = p.kind == Kind::Text ? QStringLiteral("text %1 %2,%3 %4 %5")
                                                      .arg(p.text)
                                                      .arg(p.baselineOrigin.x())
                                                      .arg(p.baselineOrigin.y())
                                                      .arg(p.font.family())
                                                      .arg(p.font.pixelSize())
                                                : QStringLiteral("line %1,%2 %3,%4 %5")
                                                      .arg(p.line.x1())
                                                      .arg(p.line.y1())
                                                      .arg(p.line.x2())
                                                      .arg(p.line.y2())
                                                      .arg(p.pen.widthF());
            drawn.push_back(line.toStdString());
        }
        return drawn;
    };
    const auto call = [](double pixelsPerMinute, double zoomLevel, double bandHeight = kBand,
                         double canvasWidth = 0, const char* family = "DejaVu Sans",
                         std::optional<QRect> clip = std::nullopt) {
        return ScaleCall{pixelsPerMinute, zoomLevel, bandHeight, canvasWidth, family, clip};
    };
    TimelineScale kept;
    // A clipped call is followed by an unclipped one, and a canvas of 100 pixels by the whole day
    // at the same scale. A keeper that stored just what the clip or the narrow canvas needed would
    // then draw too little. The font changes with all else equal, since it alters the widths of
    // the labels and so their places.
    for (const ScaleCall& call :
         {call(1, 1), call(1, 1), call(4.5, 4), call(22, 20),
          call(22, 20, kBand, 0, "DejaVu Sans", QRect(15000, 0, 500, 100)), call(22, 20, 30),
          call(22, 20, 30, 0, "DejaVu Sans Mono"), call(8, 12, kBand, 100), call(8, 12)}) {
        SCOPED_TRACE(testing::Message() << call.pixelsPerMinute << " " << call.bandHeight << " "
                                        << call.canvasWidth << " " << call.family);
        const std::vector<std::string> withKeeper = scaleOf(call, &kept);
        EXPECT_EQ(withKeeper, scaleOf(call, nullptr));
        // Two empty lists would be equal too, so this makes sure that something was compared.
        EXPECT_FALSE(withKeeper.empty());
    }
}

// Back-to-back ranges are filled as one bar over the same columns; bars that overlap or have a
// gap between them stay apart, and an overlap is tinted twice as before.
TEST(TimelinePainterTest, BackToBackRangesFillOneBar) {
    const auto at = [](int hour, int minute) { return epochAt(kDay, QTime(hour, minute), kIstanbul); };
    struct JoinCase {
        const char* name;
        QVector<Ranges> list;
        std::vector<QRectF> bars;
    };
    // 09:00 for 600 s ends at 09:10, where the next range starts, so the two become one bar from
    // 540 with a width of 30. Joining looks at a range starting where the one before it in the
    // list ended: the same touching ranges in reverse order stay two bars, in the order of the
    // list.
    const JoinCase cases[] = {
        {"back to back",
         {{.duration = 600, .from = at(9, 0)}, {.duration = 1200, .from = at(9, 10)}},
         {QRectF(540, 0, 30, kBand)}},
        {"three in a row, then a gap",
         {{.duration = 60, .from = at(1, 0)},
          {.duration = 60, .from = at(1, 1)},
          {.duration = 60, .from = at(1, 2)},
          {.duration = 60, .from = at(1, 5)}},
         {QRectF(60, 0, 3, kBand), QRectF(65, 0, 1, kBand)}},
        {"overlapping",
         {{.duration = 600, .from = at(9, 0)}, {.duration = 600, .from = at(9, 5)}},
         {QRectF(540, 0, 10, kBand), QRectF(545, 0, 10, kBand)}},
        {"touching out of list order",
         {{.duration = 600, .from = at(9, 10)}, {.duration = 600, .from = at(9, 0)}},
         {QRectF(550, 0, 10, kBand), QRectF(540, 0, 10, kBand)}},
    };
    // The lists are compared whole, so the number of bars and their order count as well as their
    // places.
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QRectF> drawn;
        for (const RecordedPrimitive& p : ofKind(paintRecorded({.ranges = dayOf(c.list)}), Kind::Rect))
            drawn.push_back(p.rect);
        EXPECT_EQ(drawn, c.bars);
    }
}

// Bars are filled as plain upright rectangles: a column of the band is either outside every bar or
// tinted once, also where a bar's edges fall between pixels.
TEST(TimelinePainterTest, BarsFillWholePixelColumnsWithOneTint) {
    const DvrDailyResponseModel day =
        dayOf({{.duration = 7 * 60, .from = epochAt(kDay, QTime(0, 3), kIstanbul)},
               {.duration = 5 * 60, .from = epochAt(kDay, QTime(0, 13), kIstanbul)}});
    // Puts the edges between pixels: the first bar runs from 3 * 1.37 = 4.11 to 13.7 and the
    // second from 17.81 to 24.66, both within the 40 columns of the picture.
    constexpr double d = 1.37;
    QImage picture(QSize(40, int(kBand)), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    paintTimeline(painter, QSizeF(1440 * d, kBand), d, day, -1, kBand, 1);
    painter.end();
    // The expected tint is made by filling one black pixel with the same colour, so it carries the
    // same rounding as the blend in the picture.
    QImage tint(1, 1, QImage::Format_RGB32);
    tint.fill(Qt::black);
    QPainter(&tint).fillRect(QRect(0, 0, 1, 1), kRangeColour);
    int tinted = 0;
    for (int x = 0; x < picture.width(); ++x) {
        // Row 10 lies inside the band, above the ticks and labels that start at its bottom edge,
        // and the marker is off, so just the bars can colour it. A smoothed edge would give a
        // third colour and fail.
        const QRgb pixel = picture.pixel(x, 10);
        EXPECT_TRUE(pixel == qRgb(0, 0, 0) || pixel == tint.pixel(0, 0)) << "column " << x;
        tinted += pixel == tint.pixel(0, 0) ? 1 : 0;
    }
    // 00:03 to 00:10 and 00:13 to 00:18: some 9.6 and 6.9 pixels.
    EXPECT_GE(tinted, 15);
    EXPECT_LE(tinted, 18);
}

// ---- Incomplete records ---------------------------------------------------------------------------

struct IncompleteCase {
    std::string name;
    DvrDailyResponseModel record;
    // How many bars must remain once the incomplete ranges are left out.
    size_t bars;
};

void PrintTo(const IncompleteCase& c, std::ostream* os) {
    *os << c.name;
}

class TimelineIncompleteRecordTest : public ::testing::TestWithParam<IncompleteCase> {};

// The missing parts may not take anything else with them: the complete range, the seven hour
// ticks, their labels and the marker are drawn in each case that has them.
TEST_P(TimelineIncompleteRecordTest, DrawsNoBarForTheMissingPartsAndTheRestAsUsual) {
    const IncompleteCase& c = GetParam();
    const QVector<RecordedPrimitive> drawn =
        paintRecorded({.zoomLevel = 1, .markerPosition = 42, .ranges = c.record});

    const std::vector<RecordedPrimitive> bars = ofKind(drawn, Kind::Rect);
    ASSERT_EQ(bars.size(), c.bars);
    for (const RecordedPrimitive& bar : bars)
        EXPECT_EQ(bar.rect, QRectF(600, 0, 60, kBand)); // the one complete range, 10:00 to 11:00
    // Zoom 1 labels every fourth hour from 0 to 24, which makes seven.
    EXPECT_EQ(whiteLines(drawn, 3).size(), 7u);
    EXPECT_EQ(labels(drawn, 16).size(), 7u);
    EXPECT_EQ(markerLines(drawn).size(), 1u);
}

// A model without a list, as opposed to dayOf({}), whose list is present but empty, and to a
// default record, which has no model at all.
DvrDailyResponseModel withoutRanges() {
    DvrDailyResponseModel record;
    record.model.emplace();
    return record;
}

// Built before main() from kDay, which is defined above it in this file. Placed before or after a
// broken range, it shows that the painter goes on with the rest of the list.
const Ranges kComplete{.duration = 3600, .from = epochAt(kDay, QTime(10, 0), kIstanbul)};
// Pushes the arithmetic to its limit: 1 + kLongest does not fit in a qint64, while kLongest - 10 +
// 1 fits but is far beyond what a date can hold. Such ranges are expected to give no bar, not one
// cut to the day.
constexpr qint64 kLongest = std::numeric_limits<qint64>::max();

INSTANTIATE_TEST_SUITE_P(
    Records, TimelineIncompleteRecordTest,
    ::testing::Values(
        IncompleteCase{"NoModel", DvrDailyResponseModel{}, 0},
        IncompleteCase{"NoRangesList", withoutRanges(), 0}, IncompleteCase{"EmptyRangesList", dayOf({}), 0},
        IncompleteCase{"RangeWithoutFrom", dayOf({Ranges{.duration = 600, .from = std::nullopt}, kComplete}),
                       1},
        IncompleteCase{"RangeWithoutDuration",
                       dayOf({kComplete, Ranges{.duration = std::nullopt, .from = kComplete.from}}), 1},
        IncompleteCase{"RangeWithNeither", dayOf({Ranges{}, kComplete}), 1},
        IncompleteCase{"EndBeyondAnyDate", dayOf({Ranges{.duration = kLongest, .from = 1}, kComplete}), 1},
        IncompleteCase{"StartBeyondAnyDate", dayOf({Ranges{.duration = 1, .from = kLongest - 10}, kComplete}),
                       1},
        IncompleteCase{"StartBeforeAnyDate",
                       dayOf({Ranges{.duration = 1, .from = std::numeric_limits<qint64>::min()}, kComplete}),
                       1}),
    [](const testing::TestParamInfo<IncompleteCase>& info) { return info.param.name; });

// The marker, a range and the minute detail of zoom 12 are all in this call, so each pass that
// sets a pen, a brush or a font gets its chance to leave a trace.
TEST(TimelinePainterTest, LeavesThePaintersStateAsItFoundIt) {
    test::RecordingPaintDevice device(QSize(1440, 50));
    QPainter painter(&device);
    const QPen pen(Qt::red, 7);
    QFont font = painter.font();
    // A size in points, unlike the pixel sizes of the labels, so a font left behind by the painter
    // would compare unequal.
    font.setPointSize(9);
    painter.setPen(pen);
    painter.setBrush(Qt::green);
    painter.setFont(font);
    paintTimeline(painter, QSizeF(1440, 50), 1, dayOf({kComplete}), 10, kBand, 12);
    EXPECT_EQ(painter.pen(), pen);
    EXPECT_EQ(painter.brush(), QBrush(Qt::green));
    EXPECT_EQ(painter.font(), font);
}

} // namespace
} // namespace merova
