/*
 * Drives one timed session of a camera view and prints its figures on stdout. Once the window has
 * settled, single-shot timers and callbacks chain the steps: open, first picture, warm-up,
 * measured period, then a recorded moment unless a clip is played. FirstPictureWatch turns paint
 * events into the callback that ends the open and pick steps, while LatenessMeter times the UI
 * thread from the start of the measured period. The steps share the locals of runCameraView by
 * reference, which holds because the event loop runs inside that function. A failed open or the
 * overall deadline ends the chain with a non-zero exit code.
 */
#include "camera_view_run.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace merova::bench {

namespace {

// A user presses a tile well after start-up; by then the video output's OpenGL probe has answered.
constexpr int kSettleMs = 2500;
constexpr int kWarmUpMs = 1000;
constexpr int kTickMs = 20;

// Flushed line by line: stdout to a pipe is normally block-buffered, and a parent process has to
// see the markers as they happen.
void say(const QByteArray& line) {
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// True when a fair share of the grabbed picture is not black.
bool showsPicture(QWidget& widget) {
    // RGB32 makes each pixel one QRgb, which the scan-line cast below depends on.
    const QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (picture.isNull())
        return false;
    int lit = 0;
    int total = 0;
    for (int y = 0; y < picture.height(); y += 8) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); x += 8, ++total)
            lit += qGray(line[x]) > 24 ? 1 : 0;
    }
    // More than a tenth of the samples must be lit. A 1280x720 widget gives 160 x 90 = 14400
    // samples, so 1440 lit ones are not enough and 1441 are. An empty widget has no samples and
    // counts as showing nothing.
    return total > 0 && lit * 10 > total;
}

// Calls back once, after the first paint of `target` (or of a widget inside it, which is where a
// surface usually draws) that put a picture on it while `ready` held.
class FirstPictureWatch final : public QObject {
public:
    // The target owns the watch, so it goes away with the target if no picture ever comes. Paints
    // are noticed on the target and on the widgets already inside it now; a child added later is
    // not watched.
    FirstPictureWatch(QWidget& target, std::function<bool()> ready, std::function<void()> onPicture)
        : QObject(&target), m_target(&target), m_ready(std::move(ready)), m_onPicture(std::move(onPicture)) {
        target.installEventFilter(this);
        for (QWidget* inner : target.findChildren<QWidget*>())
            inner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // One check may be pending at a time, so a burst of paints costs a single grab.
        if (event->type() == QEvent::Paint && !m_checkQueued) {
            m_checkQueued = true;
            // After the paint has been delivered.
            QTimer::singleShot(0, this, [this] {
                m_checkQueued = false;
                if (m_onPicture && m_target && m_ready() && showsPicture(*m_target)) {
                    m_target->removeEventFilter(this);
                    for (QWidget* inner : m_target->findChildren<QWidget*>())
                        inner->removeEventFilter(this);
                    // The callback is taken out of the member before it runs. A check that is
                    // still queued then finds it empty, so the picture is reported once even
                    // though deleteLater acts later.
                    std::exchange(m_onPicture, nullptr)();
                    deleteLater();
                }
            });
        }
        // The event is observed and passed on; returning true would keep the widget from painting.
        return false;
    }

private:
    QPointer<QWidget> m_target;
    std::function<bool()> m_ready;
    std::function<void()> m_onPicture;
    bool m_checkQueued = false;
};

// How late a 20 ms timer fires on the UI thread.
class LatenessMeter final : public QObject {
public:
    explicit LatenessMeter(QObject* parent) : QObject(parent) {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const double now = m_clock.nsecsElapsed() / 1e6;
            // Lateness is measured from the previous tick, not from a fixed schedule. Ticks at 20,
            // 47 and 60 ms give 0, 7 and 0: the early third tick is clamped and does not cancel
            // the delay before it.
            const double late = std::max(0.0, now - m_last - kTickMs);
            m_last = now;
            m_sum += late;
            m_max = std::max(m_max, late);
            ++m_ticks;
        });
    }
    void start() {
        m_clock.start();
        m_timer.start();
    }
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

// Walks model, liveStream, streamUrl one level at a time. Parsing runs without exceptions, so
// malformed JSON comes back as a non-object and ends as nothing, like a missing key or a value
// that is not a string.
std::optional<QString> liveUrlOf(const QByteArray& body) {
    const auto json = nlohmann::json::parse(body.toStdString(), nullptr, false);
    const auto* url = json.is_object() ? &json : nullptr;
    for (const char* key : {"model", "liveStream", "streamUrl"}) {
        // The check has to precede the lookup: operator[] on a const JSON object requires the key
        // to exist.
        if (!url || !url->is_object() || !url->contains(key))
            return std::nullopt;
        url = &(*url)[key];
    }
    if (!url->is_string())
        return std::nullopt;
    return QString::fromStdString(url->get<std::string>());
}

} // namespace

// The path is appended directly, so apiBase must end with a slash. If context is destroyed first,
// done is not called.
void requestLiveUrl(QNetworkAccessManager& network, const CameraTarget& target, QObject* context,
                    std::function<void(std::optional<QString>)> done) {
    QNetworkRequest request(QUrl(target.apiBase + QStringLiteral("Stream/") + target.cameraId));
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Authorization", "Bearer " + target.token);
    // A stalled transfer is aborted after ten seconds and still emits finished, so done gets
    // nothing instead of waiting forever.
    request.setTransferTimeout(10000);
    QNetworkReply* reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
        reply->deleteLater();
        done(reply->error() == QNetworkReply::NoError ? liveUrlOf(reply->readAll()) : std::nullopt);
    });
}

std::optional<QSize> sizeFromText(const QByteArray& text) {
    const QList<QByteArray> parts = text.split('x');
    // toInt gives 0 for text that is not a number, so "805xabc" is refused by the same test as a
    // zero size.
    if (parts.size() != 2 || parts[0].toInt() <= 0 || parts[1].toInt() <= 0)
        return std::nullopt;
    return QSize(parts[0].toInt(), parts[1].toInt());
}

QString recordedPlaylistUrl(const QString& liveUrl, qint64 moment) {
    // Works on a copy: "live.m3u8" with moment 1700000000 becomes "live-1700000000-3600.m3u8". A
    // URL without ".m3u8" comes back unchanged.
    return QString(liveUrl).replace(QLatin1String(".m3u8"), QStringLiteral("-%1-3600.m3u8").arg(moment));
}

int runCameraView(int argc, char** argv, std::unique_ptr<CameraSide> (*makeSide)()) {
    QApplication application(argc, argv);
    // Must follow QApplication, which can take the locale from the environment, and precede
    // makeSide: libmpv needs the C numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 6 && arguments.size() != 7) {
        std::fprintf(stderr, "usage: %s API_BASE TOKEN CAMERA_ID SECONDS RECORDED_MOMENT [CLIP_URL]\n",
                     argv[0]);
        return 2;
    }
    const CameraTarget target{arguments[1], arguments[2].toUtf8(), arguments[3], arguments.value(6)};
    const int seconds = std::max(1, arguments[4].toInt());
    const qint64 recordedMoment = arguments[5].toLongLong();

    // Declared before the window so that it is destroyed after it: the widgets in the window go
    // while the side still exists.
    const std::unique_ptr<CameraSide> side = makeSide();
    QWidget window;
    window.resize(1280, 720);
    window.move(10, 10);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    LatenessMeter lateness(&application);
    QElapsedTimer sinceOpen;
    QElapsedTimer sincePick;
    QPointer<QWidget> surface;
    int exitCode = 0;

    auto finish = [&](int code, const char* why) {
        if (why)
            std::fprintf(stderr, "camera view: %s\n", why);
        exitCode = code;
        // Quitting is queued, so the calling callback returns before the loop ends.
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    };
    auto pickRecorded = [&] {
        if (!surface)
            return finish(1, "the surface went away");
        // The old picture is still on the surface, so a paint counts only once the side reports
        // that the picked media plays. The clock starts before pickRecorded, so any requests the
        // side makes are part of the figure.
        new FirstPictureWatch(
            *surface, [&] { return side->playsPickedMedia(); },
            [&] {
                say(QByteArray("recorded_first_frame_ms: ") +
                    QByteArray::number(sincePick.nsecsElapsed() / 1e6, 'f', 1));
                QTimer::singleShot(200, &application, [&] { finish(0, nullptr); });
            });
        sincePick.start();
        side->pickRecorded(recordedMoment);
    };
    auto measure = [&] {
        say("measure-start");
        lateness.start();
        QTimer::singleShot(seconds * 1000, &application, [&] {
            say(QByteArray("lateness_mean_ms: ") + QByteArray::number(lateness.mean(), 'f', 2));
            say(QByteArray("lateness_max_ms: ") + QByteArray::number(lateness.max(), 'f', 2));
            // No starting value is subtracted, so drops from before measure-start are included.
            const auto dropped = side->droppedFrames();
            say(QByteArray("dropped_frames: ") + (dropped ? QByteArray::number(*dropped) : "unknown"));
            say("measure-end");
            // Leave the measuring parent a moment to read the memory of a playing process.
            if (target.clipUrl.isEmpty())
                QTimer::singleShot(1500, &application, pickRecorded);
            else
                QTimer::singleShot(1500, &application, [&] { finish(0, nullptr); });
        });
    };
    auto openCamera = [&] {
        sinceOpen.start();
        side->open(
            window, target,
            [&](QWidget& shownIn) {
                // Kept as a QPointer because the widget may be gone by the time the recorded
                // moment is picked.
                surface = &shownIn;
                say("render_path: " + side->renderPath().toUtf8());
                new FirstPictureWatch(
                    shownIn, [] { return true; },
                    [&] {
                        say(QByteArray("first_frame_ms: ") +
                            QByteArray::number(sinceOpen.nsecsElapsed() / 1e6, 'f', 1));
                        if (surface)
                            say(QByteArray("surface_size: ") + QByteArray::number(surface->width()) + 'x' +
                                QByteArray::number(surface->height()));
                        QTimer::singleShot(kWarmUpMs, &application, measure);
                    });
            },
            [&](const char* why) { finish(1, why); });
    };
    side->prepare(window, target);
    window.show();
    QTimer::singleShot(kSettleMs, &application, openCamera);
    // One deadline for the whole run, recorded moment included: with 10 measured seconds it ends
    // after 100 s with code 3.
    QTimer::singleShot(90000 + seconds * 1000, &application, [&] { finish(3, "no picture in time"); });
    application.exec();
    return exitCode;
}

// Keeps the program name and skips the caller's own arguments: with own = 2, eight entries become
// six. The caller must have checked that argc is greater than own.
int runCameraViewAfter(int own, int argc, char** argv, std::unique_ptr<CameraSide> (*makeSide)()) {
    std::vector<char*> rest{argv[0]};
    rest.insert(rest.end(), argv + 1 + own, argv + argc);
    // argv ends with a null pointer by convention; count leaves it out.
    rest.push_back(nullptr);
    int count = argc - own;
    return runCameraView(count, rest.data(), makeSide);
}

} // namespace merova::bench
