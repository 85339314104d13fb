// The DVR timeline's paint cost, in one run against its floor. For zoom 1, 4, 12 and 20 with a day of
// 1000 recorded ranges, the timeline widget repaints its strip, scrolled to the middle of the day,
// and so does a plain widget that draws the same lines, labels and bars that the strip shows,
// computed beforehand, with a bare QPainter (the floor). Both paint through the same window, so the
// ratio is the cost of working out the scale and the bars at every paint. Then one marker tick at zoom 20:
// the position timer fires, the marker moves and the strip repaints what changed, all on the UI thread.
// Prints "name: value" lines; nothing here asserts on time.
#include "helpers/secure_storage_helper.h"
#include "state/app_context.h"
#include "widgets/camera_view/timeline/timeline_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHBoxLayout>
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
constexpr int kRanges = 1000;
constexpr double kBandHeight = 50;
const QDate kDay(2026, 12, 15);

DvrDailyResponseModel dayOfRanges() {
    DvrDailyResponseModel record;
    record.success = true;
    record.model = DvrDailyResponseModel::Model{};
    QVector<DvrDailyResponseModel::Ranges> ranges;
    const qint64 start = kDay.startOfDay().toSecsSinceEpoch();
    const qint64 spacing = 24 * 3600 / kRanges;
    for (int i = 0; i < kRanges; ++i)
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
    std::vector<QRectF> bars;
};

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
    for (const auto& range : *record.model->ranges) {
        const QTime from = QDateTime::fromSecsSinceEpoch(*range.from).time();
        const QTime to = QDateTime::fromSecsSinceEpoch(*range.from + *range.duration).time();
        const QRectF bar(QPointF((from.hour() * 60 + from.minute()) * perMinute, 0),
                         QPointF((to.hour() * 60 + to.minute()) * perMinute, kBandHeight));
        if (shows(bar.left(), bar.right()))
            p.bars.push_back(bar);
    }
    return p;
}

// The floor: the same primitives through a bare QPainter, nothing worked out at paint time.
class FloorStrip final : public QWidget {
public:
    explicit FloorStrip(QWidget* parent) : QWidget(parent) {
        setFixedHeight(TimelineWidget::kStripHeight + TimelineWidget::kGapHeight);
    }
    Primitives primitives;
    int offset = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(-offset, 0);
        painter.setPen(flatPen(QColor(0xE0, 0x40, 0xFB), 3));
        painter.drawLine(QLineF(primitives.markerX, 0, primitives.markerX, primitives.markerLength));
        const qreal widths[3] = {3, 2, 1};
        for (int kind = 0; kind < 3; ++kind) {
            if (primitives.ticks[kind].empty())
                continue;
            painter.setPen(flatPen(Qt::white, widths[kind]));
            painter.drawLines(primitives.ticks[kind].data(), int(primitives.ticks[kind].size()));
        }
        const int sizes[2] = {16, 12};
        for (int kind = 0; kind < 2; ++kind) {
            QFont font = painter.font();
            font.setPixelSize(sizes[kind]);
            painter.setFont(font);
            painter.setPen(Qt::white);
            for (const Text& text : primitives.texts[kind])
                painter.drawText(text.origin, text.text);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x21, 0x96, 0xF3, 180));
        for (const QRectF& bar : primitives.bars)
            painter.drawRect(bar);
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

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int paints = argc > 1 ? std::max(5, atoi(argv[1])) : 200;
    merova::AppContext context;
    QTemporaryDir store;
    merova::SecureStorageHelper::initialize(store.path());

    const DvrDailyResponseModel record = dayOfRanges();
    // Outlives the window, which deletes the timeline that draws it.
    merova::TimelineWidgetState state(
        record, kDay.startOfDay(), [](const QDateTime&) {}, {}, std::chrono::hours(1));
    QWidget window;
    window.setStyleSheet(QStringLiteral("background: black;"));
    window.resize(kWindowWidth, 200);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    // An hour's interval: the ticks below are driven by hand.
    auto* timeline = new TimelineWidget(state, &window);
    auto* floor = new FloorStrip(&window);
    column->addWidget(timeline);
    column->addWidget(floor);
    column->addStretch();
    window.show();
    QApplication::processEvents();

    merova::TimelineSession& session = context.timeline();
    session.baseWidth = merova::TimelineWidgetState::kBaseWidthShare * kWindowWidth;
    std::printf("ranges: %d, paints per figure: %d, strip %dx%d\n", kRanges, paints,
                timeline->viewport()->width(), timeline->viewport()->height());

    for (const double zoom : {1.0, 4.0, 12.0, 20.0}) {
        session.zoomLevel = zoom;
        session.markerPosition = session.baseWidth * zoom / 2;
        emit timeline->state().changed();
        const double content = timeline->state().contentWidth();
        const int offset = std::max(0, int(content / 2) - timeline->viewport()->width() / 2);
        timeline->setScrollOffset(offset);
        floor->offset = timeline->scrollOffset();
        floor->primitives =
            primitivesFor(record, timeline->state().pixelsPerMinute(), zoom, session.markerPosition,
                          timeline->viewport()->font(), floor->offset, floor->offset + floor->width());
        QApplication::processEvents();
        // Alternate the two in rounds so that both see the same machine.
        double client = 0;
        double bare = 0;
        for (int round = 0; round < 3; ++round) {
            client += medianRepaintMicros(timeline->viewport(), paints / 3 + 1);
            bare += medianRepaintMicros(floor, paints / 3 + 1);
        }
        std::printf("paint_z%-2d: widget %.1f us, floor %.1f us, ratio %.2f (goal <= 1.2)\n", int(zoom),
                    client / 3, bare / 3, client / bare);
    }

    // One marker tick at zoom 20: a tap starts the position timer; each tick is its timeout, the
    // repaint it asks for and the flush to the window.
    session.zoomLevel = 20;
    emit timeline->state().changed();
    const double middle = timeline->state().contentWidth() / 2;
    timeline->setScrollOffset(int(middle) - timeline->viewport()->width() / 2);
    QApplication::processEvents();
    if (!timeline->state().tapAt(middle + timeline->state().pixelsPerMinute() / 4)) {
        std::printf("marker_tick: the tap in the middle of the day found no recording\n");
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
    const double median = ticks[ticks.size() / 2];
    std::printf("marker_tick_z20: median %.1f us, p95 %.1f us, max %.1f us (goal < 1000 us)\n", median,
                ticks[ticks.size() * 95 / 100], ticks.back());
    return 0;
}
