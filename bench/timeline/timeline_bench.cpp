// The DVR timeline's paint cost, in one run against its floor. For a day of 1000 and of 5000 recorded
// ranges: a full repaint at zoom 1 (the whole day in view), a full repaint and a scroll by one screen
// at zoom 4 (the smallest zoom at which the day is wider than the strip: at zoom 1 it fits, nothing
// scrolls) and a full repaint at zoom 12 and 20, scrolled to the middle of the day. The floor is a plain
// widget that draws the same lines and labels that the strip shows and fills the pixel columns the bars
// cover, all worked out beforehand, in the cheapest way (the runs of covered columns as plain fills). Each
// fills a window of its own, of the same size (the camera view's box for the strip), so the ratio is
// the cost of working out the scale and the bars at every paint and of how they are drawn. A window of
// its own: before a repaint paints over what it flushed last time, it waits for the X server to have
// read the window's image, and in one shared window the strip's wait covered the floor's flush too, so
// that the floor never waited. For each day also the jumps of the keyboard cursor to the next recording
// (Ctrl+Right). Then one marker tick at zoom 20: the position timer fires, the marker moves and the
// strip repaints what changed, all on the UI thread.
// Prints "name: value" lines (microseconds, medians); nothing here asserts on time.
#include "helpers/secure_storage_helper.h"
#include "state/app_context.h"
#include "widgets/camera_view/timeline/timeline_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using merova::DvrDailyResponseModel;
using merova::TimelineWidget;

constexpr int kWindowWidth = 1920;
// The height of the camera view's box that the strip fills.
constexpr int kSlotHeight = 80;
constexpr double kBandHeight = 50;
const QDate kDay(2026, 12, 15);

// A day of `count` ranges, evenly spread, each recording two thirds of its share of the day.
DvrDailyResponseModel dayOfRanges(int count) {
    DvrDailyResponseModel record;
    record.success = true;
    record.model = DvrDailyResponseModel::Model{};
    QVector<DvrDailyResponseModel::Ranges> ranges;
    const qint64 start = kDay.startOfDay().toSecsSinceEpoch();
    const qint64 spacing = 24 * 3600 / count;
    for (int i = 0; i < count; ++i)
        ranges.append({spacing * 2 / 3, start + i * spacing});
    record.model->ranges = ranges;
    return record;
}

QPen flatPen(const QColor& colour, qreal width) {
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::FlatCap);
}

struct Text {
    QPointF origin;
    QString text;
};

// The primitives the timeline draws for one zoom, worked out once.
struct Primitives {
    double markerX = 0;
    double markerLength = 0;
    std::vector<QLineF> ticks[3]; // hour, quarter, minute
    std::vector<Text> texts[2];   // hour labels, quarter labels
    // Runs of covered pixel columns, [left, right) in content x.
    std::vector<QRect> columns;
};

// The pixel columns a bar covers when filled as an upright rectangle, merged into runs.
std::vector<QRect> coveredColumns(std::vector<QRectF> bars) {
    std::sort(bars.begin(), bars.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    std::vector<QRect> runs;
    for (const QRectF& bar : bars) {
        const int left = qRound(bar.left());
        const int right = qRound(bar.right());
        if (right <= left)
            continue;
        if (!runs.empty() && left <= runs.back().right() + 1)
            runs.back().setRight(std::max(runs.back().right(), right - 1));
        else
            runs.emplace_back(QPoint(left, 0), QPoint(right - 1, int(kBandHeight) - 1));
    }
    return runs;
}

QString clock(int hour, int minute) {
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

// Those that reach the content's x from `left` to `right`, as the strip draws them.
Primitives primitivesFor(const DvrDailyResponseModel& record, double perMinute, double zoom, double marker,
                         const QFont& baseFont, double left, double right) {
    const auto shows = [&](double from, double to) { return to >= left && from <= right; };
    Primitives p;
    p.markerX = marker;
    p.markerLength = TimelineWidget::kStripHeight + 15;
    QFont hourFont = baseFont;
    hourFont.setPixelSize(16);
    QFont quarterFont = baseFont;
    quarterFont.setPixelSize(12);
    const QFontMetricsF hourMetrics(hourFont);
    const QFontMetricsF quarterMetrics(quarterFont);
    const double top = 1.5 * kBandHeight - 15;
    const auto tick = [&](std::vector<QLineF>& ticks, double x, double length) {
        if (shows(x - 2, x + 2))
            ticks.emplace_back(x, kBandHeight, x, kBandHeight + length);
    };
    const auto label = [&](std::vector<Text>& texts, const QFontMetricsF& metrics, double x, QString text) {
        const double width = metrics.horizontalAdvance(text);
        if (shows(x - width / 2, x + width / 2))
            texts.push_back(Text{QPointF(x - width / 2, top + metrics.ascent()), text});
    };
    for (int hour = 0; hour <= 24; ++hour) {
        const double x = hour * 60 * perMinute;
        if (zoom < 4 && hour % 4 != 0)
            continue;
        tick(p.ticks[0], x, 15);
        label(p.texts[0], hourMetrics, x, clock(hour, 0));
        if (zoom < 4 || hour == 24)
            continue;
        for (int minute = 1; minute < 60; ++minute) {
            const double mx = x + minute * perMinute;
            if (minute % 15 == 0) {
                tick(p.ticks[1], mx, 10);
                if (zoom >= 12)
                    label(p.texts[1], quarterMetrics, mx, clock(hour, minute));
            } else if (zoom >= 12) {
                tick(p.ticks[2], mx, 7);
            }
        }
    }
    std::vector<QRectF> bars;
    for (const auto& range : *record.model->ranges) {
        const QTime from = QDateTime::fromSecsSinceEpoch(*range.from).time();
        const QTime to = QDateTime::fromSecsSinceEpoch(*range.from + *range.duration).time();
        const QRectF bar(QPointF((from.hour() * 60 + from.minute()) * perMinute, 0),
                         QPointF((to.hour() * 60 + to.minute()) * perMinute, kBandHeight));
        if (shows(bar.left(), bar.right()))
            bars.push_back(bar);
    }
    p.columns = coveredColumns(std::move(bars));
    return p;
}

// The floor: the same primitives through a bare QPainter, nothing worked out at paint time.
class FloorStrip final : public QWidget {
public:
    explicit FloorStrip(QWidget* parent) : QWidget(parent) {}
    // Held by the one who shows them; nothing is drawn without.
    const Primitives* primitives = nullptr;
    int offset = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!primitives)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(-offset, 0);
        painter.setPen(flatPen(QColor(0xE0, 0x40, 0xFB), 3));
        painter.drawLine(QLineF(primitives->markerX, 0, primitives->markerX, primitives->markerLength));
        const qreal widths[3] = {3, 2, 1};
        for (int kind = 0; kind < 3; ++kind) {
            if (primitives->ticks[kind].empty())
                continue;
            painter.setPen(flatPen(Qt::white, widths[kind]));
            painter.drawLines(primitives->ticks[kind].data(), int(primitives->ticks[kind].size()));
        }
        const int sizes[2] = {16, 12};
        for (int kind = 0; kind < 2; ++kind) {
            QFont font = painter.font();
            font.setPixelSize(sizes[kind]);
            painter.setFont(font);
            painter.setPen(Qt::white);
            for (const Text& text : primitives->texts[kind])
                painter.drawText(text.origin, text.text);
        }
        // The runs in one call of plain fills; a fill call per run cost a third more at zoom 1.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x21, 0x96, 0xF3, 180));
        painter.drawRects(primitives->columns.data(), int(primitives->columns.size()));
    }
};

// Median microseconds of one synchronous repaint of the widget (of the region when given).
double medianRepaintMicros(QWidget* widget, int paints, const QRegion& region = {}) {
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < paints; ++i) {
        clock.start();
        if (region.isEmpty())
            widget->repaint();
        else
            widget->repaint(region);
        times.push_back(clock.nsecsElapsed() / 1000.0);
    }
    std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
    return times[times.size() / 2];
}

// One day's strip and its floor, each filling a window of its own, the two apart on the screen.
class Strips {
public:
    explicit Strips(int ranges)
        : m_record(dayOfRanges(ranges)),
          m_state(
              m_record, kDay.startOfDay(), [](const QDateTime&) {}, {}, std::chrono::hours(1)) {
        // An hour's interval: the ticks below are driven by hand.
        timeline = new TimelineWidget(m_state, &m_window);
        floor = new FloorStrip(&m_floorWindow);
        host(m_window, timeline, 0);
        host(m_floorWindow, floor, 2 * kSlotHeight);
        QApplication::processEvents();
    }

    // Zooms the strip and scrolls it to `offset` (clamped), the floor with it.
    void show(double zoom, int offset) {
        merova::TimelineSession& session = merova::AppContext::instance().timeline();
        session.baseWidth = merova::TimelineWidgetState::kBaseWidthShare * kWindowWidth;
        session.zoomLevel = zoom;
        session.markerPosition = session.baseWidth * zoom / 2;
        emit timeline->state().changed();
        timeline->setScrollOffset(offset);
        floor->offset = timeline->scrollOffset();
        m_shown = floorPrimitivesAt(floor->offset);
        floor->primitives = &m_shown;
        QApplication::processEvents();
    }
    // What the floor draws at the content offset `offset`, at the strip's zoom.
    Primitives floorPrimitivesAt(int offset) const {
        const merova::TimelineSession& session = merova::AppContext::instance().timeline();
        return primitivesFor(m_record, timeline->state().pixelsPerMinute(), session.zoomLevel,
                             session.markerPosition, timeline->viewport()->font(), offset,
                             offset + floor->width());
    }
    int middleOffset() const {
        return std::max(0, int(timeline->state().contentWidth() / 2) - timeline->viewport()->width() / 2);
    }

    TimelineWidget* timeline;
    FloorStrip* floor;

private:
    static void host(QWidget& window, QWidget* strip, int top) {
        // As the camera view's box: a styled background of its own under the strip, no rule for the
        // strip itself (one for every widget would have the floor fill its own background too).
        window.setObjectName(QStringLiteral("slot"));
        window.setStyleSheet(QStringLiteral("#slot { background: black; }"));
        window.setGeometry(0, top, kWindowWidth, kSlotHeight);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(strip);
        window.show();
    }

    DvrDailyResponseModel m_record;
    // Outlives the window, which deletes the timeline that draws it.
    merova::TimelineWidgetState m_state;
    Primitives m_shown;
    QWidget m_window;
    QWidget m_floorWindow;
};

void printFigure(const QByteArray& name, double widget, double floor) {
    std::printf("timeline_%s_us: %.1f\n", name.constData(), widget);
    std::printf("timeline_%s_floor_us: %.1f\n", name.constData(), floor);
    std::printf("timeline_%s_ratio: %.2f\n", name.constData(), widget / floor);
}

// Full repaints of both, alternated in rounds so that both see the same machine.
void fullRepaint(Strips& strips, const QByteArray& name, int paints) {
    double client = 0;
    double bare = 0;
    for (int round = 0; round < 3; ++round) {
        client += medianRepaintMicros(strips.timeline->viewport(), paints / 3 + 1);
        bare += medianRepaintMicros(strips.floor, paints / 3 + 1);
    }
    printFigure(name, client / 3, bare / 3);
}

// A scroll by one screen, forth and back: the offset changes and the strip repaints at once.
void scrollByScreen(Strips& strips, const QByteArray& name, int paints) {
    std::vector<double> client;
    std::vector<double> bare;
    QElapsedTimer clock;
    const int screen = strips.timeline->viewport()->width();
    const int from = strips.middleOffset() - screen / 2;
    // The floor's primitives at both ends are worked out before the clocks run: nothing but the two
    // repaints happens in the loop.
    const int ends[2] = {from + screen, from};
    Primitives floors[2];
    for (int end = 0; end < 2; ++end) {
        strips.timeline->setScrollOffset(ends[end]);
        floors[end] = strips.floorPrimitivesAt(strips.timeline->scrollOffset());
    }
    strips.timeline->setScrollOffset(from);
    strips.timeline->viewport()->repaint();
    for (int i = 0; i < paints; ++i) {
        clock.start();
        strips.timeline->setScrollOffset(ends[i % 2]);
        strips.timeline->viewport()->repaint();
        client.push_back(clock.nsecsElapsed() / 1000.0);
        const int to = strips.timeline->scrollOffset();
        clock.start();
        strips.floor->primitives = &floors[i % 2];
        strips.floor->offset = to;
        strips.floor->repaint();
        bare.push_back(clock.nsecsElapsed() / 1000.0);
    }
    strips.floor->primitives = nullptr;
    const auto middle = [](std::vector<double>& times) {
        std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
        return times[times.size() / 2];
    };
    printFigure(name, middle(client), middle(bare));
}

// Jumps of the keyboard cursor to the next recording (Ctrl+Right) from the day's start, as the key
// reaches the strip: the cursor moves and the strip follows it and asks for a repaint (the repaint is
// left out of the clock). The first jump is printed apart: it may work out what the others reuse.
void rangeJumps(Strips& strips, const QByteArray& name, int presses) {
    TimelineWidget* timeline = strips.timeline;
    timeline->state().setCursorMoment(kDay.startOfDay());
    QApplication::processEvents();
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < presses; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
        clock.start();
        QCoreApplication::sendEvent(timeline, &press);
        times.push_back(clock.nsecsElapsed() / 1000.0);
        QApplication::processEvents();
    }
    std::printf("timeline_%s_first_us: %.1f\n", name.constData(), times.front());
    std::sort(times.begin() + 1, times.end());
    std::printf("timeline_%s_us: %.1f\n", name.constData(), times[1 + (times.size() - 1) / 2]);
    std::printf("timeline_%s_max_us: %.1f\n", name.constData(), times.back());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int paints = argc > 1 ? std::max(5, atoi(argv[1])) : 200;
    merova::AppContext context;
    QTemporaryDir store;
    merova::SecureStorageHelper::initialize(store.path());
    std::printf("timeline_paints_per_figure: %d\n", paints);

    for (const int ranges : {1000, 5000}) {
        Strips strips(ranges);
        const QByteArray suffix = "_r" + QByteArray::number(ranges);
        strips.show(1, 0);
        fullRepaint(strips, "full_repaint_z1" + suffix, paints);
        strips.show(4, 0);
        strips.show(4, strips.middleOffset());
        // The full repaint there tells what the scroll adds to the paint itself.
        fullRepaint(strips, "full_repaint_z4" + suffix, paints);
        scrollByScreen(strips, "scroll_screen_z4" + suffix, paints);
        for (const double zoom : {12.0, 20.0}) {
            strips.show(zoom, 0);
            strips.show(zoom, strips.middleOffset());
            fullRepaint(strips, ("full_repaint_z" + QByteArray::number(int(zoom)) + suffix).constData(),
                        paints);
        }
        rangeJumps(strips, "range_jump" + suffix, std::max(5, paints / 3));
    }

    // One marker tick at zoom 20: a tap starts the position timer; each tick is its timeout, the
    // repaint it asks for and the flush to the window.
    Strips strips(1000);
    strips.show(20, 0);
    TimelineWidget* timeline = strips.timeline;
    const double middle = timeline->state().contentWidth() / 2;
    strips.show(20, int(middle) - timeline->viewport()->width() / 2);
    if (!timeline->state().tapAt(middle + timeline->state().pixelsPerMinute() / 4)) {
        std::printf("timeline_marker_tick: the tap in the middle of the day found no recording\n");
        return 1;
    }
    QApplication::processEvents();
    auto* positionTimer = const_cast<QTimer*>(&timeline->state().timer());
    std::vector<double> ticks;
    QElapsedTimer clock;
    for (int i = 0; i < paints; ++i) {
        clock.start();
        QTimerEvent timeout(positionTimer->timerId());
        QCoreApplication::sendEvent(positionTimer, &timeout);
        QApplication::processEvents();
        ticks.push_back(clock.nsecsElapsed() / 1000.0);
    }
    std::sort(ticks.begin(), ticks.end());
    std::printf("timeline_marker_tick_z20_us: %.1f\n", ticks[ticks.size() / 2]);
    std::printf("timeline_marker_tick_z20_p95_us: %.1f\n", ticks[ticks.size() * 95 / 100]);
    std::printf("timeline_marker_tick_z20_max_us: %.1f\n", ticks.back());
    return 0;
}
