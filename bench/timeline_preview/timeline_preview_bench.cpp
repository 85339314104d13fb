// The timeline preview against merova-sim, in the real camera page with the video plug-ins playing
// the live stream: bench_timeline_preview [MOMENTS] [PATH_TO_MEROVA_SIM]
//   cold   a pointer move over a recorded moment whose hour was never asked for, to the preview
//          painted with its frame: the rest before the fetch, the hour's playlist, the segment and the
//          decode. The first of the run also loads the frame module; it is reported apart.
//   floor  the same playlist and segment fetched, and the frame decoded and scaled to 160 x 90, by
//          curl and ffmpeg's own command-line programs (each a process of its own).
//   warm   a pointer move back onto a moment whose frame is known, to the preview painted.
//   lateness  how late a 10 ms timer fires on the UI thread while the pointer sweeps the whole strip
//          (a move every 8 ms, resting 200 ms every 40 pixels so that frames are fetched), against the
//          same time with the pointer still.
// Needs an X display. Prints "name: value" lines and the ratios against the floors.
#include "client_session.h"
#include "demo_service.h"

#include "helpers/media_playlist.h"
#include "helpers/stream_helper.h"
#include "screens/camera_view/camera_detail_page.h"
#include "state/app_context.h"
#include "widgets/camera_view/timeline/timeline_preview_popup.h"
#include "widgets/camera_view/timeline/timeline_widget.h"
#include "widgets/navigator.h"

#include "tests/support/half_day_zone.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using merova::CameraDetailPage;
using merova::TimelinePreview;

const QString kCamera = QStringLiteral("cam-entrance");
constexpr double kTickMs = 10.0;

bool settleUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void settle(int milliseconds) {
    settleUntil([] { return false; }, milliseconds);
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void print(const char* name, double value) {
    std::printf("%s: %.2f\n", name, value);
    std::fflush(stdout);
}

// Notes when the popup paints with a frame.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(merova::TimelinePreviewPopup& popup) : m_popup(popup) {
        popup.installEventFilter(this);
    }
    bool framePainted() const { return m_painted; }
    void reset() { m_painted = false; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_popup.frame().isNull())
            m_painted = true;
        return false;
    }

private:
    merova::TimelinePreviewPopup& m_popup;
    bool m_painted = false;
};

// How late a 10 ms timer fires on the UI thread.
class LatenessMeter final : public QObject {
public:
    LatenessMeter() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(static_cast<int>(kTickMs));
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const double now = m_clock.nsecsElapsed() / 1e6;
            const double late = std::max(0.0, now - m_last - kTickMs);
            m_last = now;
            m_sum += late;
            m_max = std::max(m_max, late);
            ++m_ticks;
        });
    }
    void start() {
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    double mean() const { return m_ticks ? m_sum / m_ticks : 0.0; }
    double max() const { return m_max; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0.0;
    double m_sum = 0.0;
    double m_max = 0.0;
    long m_ticks = 0;
};

class Bench {
public:
    explicit Bench(CameraDetailPage& page) : m_page(page), m_watch(*page.timelinePreview()) {}

    merova::TimelineWidget& timeline() const { return *m_page.timeline(); }

    // The viewport's x of the moment.
    int xOf(qint64 moment) const {
        const QDateTime midnight(timeline().state().session().currentDay.date(), QTime(0, 0));
        return static_cast<int>(std::lround(midnight.secsTo(QDateTime::fromSecsSinceEpoch(moment)) *
                                            timeline().state().pixelsPerSecond())) -
               timeline().scrollOffset();
    }

    void moveTo(int x) {
        QWidget* viewport = timeline().viewport();
        const QPoint at(x, merova::TimelineWidget::kStripHeight / 2);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }

    void leave() {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(timeline().viewport(), &leave);
        settle(30);
    }

    // Milliseconds from a move onto x to the preview painted with its frame; nothing when it does not come.
    std::optional<double> timeToFrame(int x) {
        m_watch.reset();
        QElapsedTimer clock;
        clock.start();
        moveTo(x);
        if (!settleUntil([&] { return m_watch.framePainted(); }, 20000))
            return std::nullopt;
        return clock.nsecsElapsed() / 1e6;
    }

    // Recorded moments a minute's width inside their range, each in an hour of its own.
    std::vector<qint64> coldMoments(int wanted) const {
        std::vector<qint64> moments;
        const auto& day = m_page.state().view().dvrDailyResponse;
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        if (!day || !day->model || !day->model->ranges)
            return moments;
        qint64 lastHour = -1;
        for (const auto& range : *day->model->ranges) {
            const qint64 from = range.from.value_or(0);
            const qint64 to = std::min(from + range.duration.value_or(0), now - 120);
            for (qint64 hour = from / 3600; hour * 3600 < to; ++hour) {
                const qint64 moment = hour * 3600 + 1800;
                if (moment - 180 < from || moment + 180 > to || hour == lastHour)
                    continue;
                moments.push_back(moment);
                lastHour = hour;
            }
        }
        if (static_cast<int>(moments.size()) > wanted)
            moments.resize(static_cast<std::size_t>(wanted));
        return moments;
    }

    // The moment the preview shows at x, and its range's start.
    std::optional<std::pair<qint64, qint64>> hoveredAt(int x) const {
        const auto moment = timeline().state().instantAt(x + timeline().scrollOffset());
        const auto& ranges = *m_page.state().view().dvrDailyResponse->model->ranges;
        for (const auto& range : ranges) {
            const qint64 from = range.from.value_or(0);
            if (moment && from <= moment->toSecsSinceEpoch() &&
                moment->toSecsSinceEpoch() < from + range.duration.value_or(0))
                return std::pair(moment->toSecsSinceEpoch(), from);
        }
        return std::nullopt;
    }

private:
    CameraDetailPage& m_page;
    PaintWatch m_watch;
};

std::optional<QByteArray> get(const QUrl& url) {
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    if (!settleUntil([&] { return reply->isFinished(); }, 20000) || reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    return reply->readAll();
}

// The playlist and segment URLs the preview of the moment asks for, as the preview names them.
std::optional<std::pair<QUrl, QUrl>> previewUrls(const QString& liveUrl, qint64 moment, qint64 rangeFrom) {
    const qint64 slotMiddle = moment / TimelinePreview::kSlotSeconds * TimelinePreview::kSlotSeconds +
                              TimelinePreview::kSlotSeconds / 2;
    const qint64 start = std::max(slotMiddle / 3600 * 3600, rangeFrom);
    const QUrl playlist(merova::StreamHelper::generateDvrPlaybackUrl(liveUrl, QString::number(start)));
    const auto text = get(playlist);
    const auto parsed =
        text ? merova::MediaPlaylist::parse(*text, playlist, static_cast<double>(start)) : std::nullopt;
    const merova::MediaSegment* segment =
        parsed ? parsed->segmentAt(static_cast<double>(slotMiddle)) : nullptr;
    if (!segment)
        return std::nullopt;
    return std::pair(playlist, segment->url);
}

// curl for the playlist, then ffmpeg for the segment's first frame scaled to 160 x 90: milliseconds.
std::optional<double> floorOf(const QUrl& playlist, const QUrl& segment) {
    const QString script =
        QStringLiteral("curl -sf -o /dev/null \"$0\" && ffmpeg -nostdin -v error -i \"$1\" -frames:v 1 "
                       "-vf scale=160:90:flags=area -f rawvideo -pix_fmt rgba -y /dev/null");
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral("sh"),
                  {QStringLiteral("-c"), script, playlist.toString(), segment.toString()});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    return clock.nsecsElapsed() / 1e6;
}

struct Lateness {
    double mean = 0;
    double max = 0;
};

// The lateness over `milliseconds`, with the pointer sweeping the strip or not.
Lateness lateness(Bench& bench, bool sweep, int milliseconds) {
    LatenessMeter meter;
    QTimer mover;
    mover.setInterval(8);
    int x = 0;
    QElapsedTimer restedAt;
    restedAt.start();
    const int width = bench.timeline().viewport()->width();
    QObject::connect(&mover, &QTimer::timeout, [&] {
        if (x % 40 == 0 && restedAt.elapsed() < 200)
            return;
        x = (x + 4) % width;
        if (x % 40 == 0)
            restedAt.restart();
        bench.moveTo(x);
    });
    meter.start();
    if (sweep)
        mover.start();
    settle(milliseconds);
    mover.stop();
    meter.stop();
    return {meter.mean(), meter.max()};
}

int run(CameraDetailPage& page, int wanted) {
    Bench bench(page);
    const std::vector<qint64> moments = bench.coldMoments(wanted);
    if (moments.size() < 2) {
        std::fprintf(stderr, "bench_timeline_preview: the day holds too few recorded hours\n");
        return 1;
    }
    std::vector<double> cold, floors, warm;
    std::optional<double> first;
    for (const qint64 target : moments) {
        const int x = bench.xOf(target);
        const auto hovered = bench.hoveredAt(x);
        // The service's segment made before either side asks for it: neither pays for its making.
        const auto urls =
            hovered ? previewUrls(page.state().liveUrl(), hovered->first, hovered->second) : std::nullopt;
        if (!urls || !get(urls->second)) {
            std::fprintf(stderr, "bench_timeline_preview: no segment for %lld\n",
                         static_cast<long long>(target));
            continue;
        }
        if (const auto floor = floorOf(urls->first, urls->second))
            floors.push_back(*floor);
        bench.leave();
        const auto shown = bench.timeToFrame(x);
        if (!shown) {
            std::fprintf(stderr, "bench_timeline_preview: no frame for %lld\n",
                         static_cast<long long>(target));
            continue;
        }
        if (!first)
            first = shown;
        else
            cold.push_back(*shown);
    }
    for (const qint64 target : moments) {
        bench.leave();
        if (const auto shown = bench.timeToFrame(bench.xOf(target)))
            warm.push_back(*shown);
    }
    bench.leave();
    const Lateness still = lateness(bench, false, 5000);
    const qsizetype known = merova::AppContext::instance().previewFrames().count();
    const Lateness swept = lateness(bench, true, 10000);
    const qsizetype fetched = merova::AppContext::instance().previewFrames().count() - known;

    const double rest = static_cast<double>(merova::TimelinePreviewTimings{}.restDelay.count());
    print("first_preview_ms (frame module loaded)", first.value_or(0));
    print("cold_preview_ms", median(cold));
    print("cold_preview_after_rest_ms", median(cold) - rest);
    print("floor_curl_ffmpeg_ms", median(floors));
    print("cold_ratio", median(floors) > 0 ? median(cold) / median(floors) : 0);
    print("warm_preview_ms", median(warm));
    print("sweep_lateness_mean_ms", swept.mean);
    print("sweep_lateness_max_ms", swept.max);
    print("still_lateness_mean_ms", still.mean);
    print("still_lateness_max_ms", still.max);
    print("sweep_frames_fetched", static_cast<double>(fetched));
    std::printf("moments: %zu cold, %zu floor, %zu warm\n", cold.size(), floors.size(), warm.size());
    std::fflush(stdout);
    return cold.empty() || warm.empty() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList arguments = QApplication::arguments();
    const int wanted = arguments.size() > 1 ? std::max(2, arguments[1].toInt()) : 9;
    const QDir bin(QApplication::applicationDirPath());
    const QString simProgram =
        arguments.size() > 2 ? arguments[2] : bin.filePath(QStringLiteral("merova-sim"));
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_timeline_preview: needs an X display (run it under xvfb-run)\n");
        return 1;
    }
    // Just after midnight today would hold minutes of recording to hover over.
    merova::test::useZoneWhereTheDayIsHalfOver();
    QProcess sim;
    const auto port =
        merova::bench::startSimulator(sim, simProgram, bin.filePath(QStringLiteral("../sim-test-cache")), {});
    const auto token = port ? merova::bench::signIn(*port) : std::nullopt;
    int status = 1;
    if (token) {
        const QString apiBase = QStringLiteral("http://127.0.0.1:%1/api/v1/").arg(*port);
        // The session (its application context) outlives the window and the page in it.
        merova::bench::ClientSession session;
        QWidget window;
        window.resize(1280, 720);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        merova::Navigator* navigator = session.startForRun(window, apiBase, QString::fromStdString(*token));
        auto owned = std::make_unique<CameraDetailPage>(kCamera);
        CameraDetailPage* page = owned.get();
        navigator->pushDialogPage(std::move(owned));
        window.show();
        const bool ready = settleUntil(
            [&] {
                return page->state().isPlaying() && page->timeline() &&
                       page->timeline()->state().pixelsPerSecond() > 0;
            },
            30000);
        if (ready) {
            settle(1000);
            status = run(*page, wanted);
        } else {
            std::fprintf(stderr, "bench_timeline_preview: the camera page did not get to its timeline\n");
        }
    } else {
        std::fprintf(stderr, "bench_timeline_preview: merova-sim did not start or sign in\n");
    }
    sim.terminate();
    if (!sim.waitForFinished(10000))
        sim.kill();
    sim.waitForFinished(5000);
    return status;
}
