// The camera view, whole processes under X: merova-sim (1080p25) on a free loopback port, then alternating
// runs of the client's side (camera_view_client: the camera page pushed in a navigator), the floor
// (camera_view_floor: the same request, bare libmpv into a plain window by the same render path),
// `mpv --vo=x11` on the same URL and a trivial Qt window (camera_view_window, memory only).
// Prints "name: value" lines: open to first live frame, recorded moment picked to its first frame
// (a moment five minutes before the end of the camera's recording), CPU of the process plus the X
// server over the measured seconds, UI-thread lateness of a 20 ms timer, dropped frames, PSS while
// playing; each figure of the client as a ratio against the floor of the same run (medians over the
// runs).
//
// With the word "clip" among the arguments it measures the clip player the same way (lines named
// clip_view_*): the client pushes the clip player on a ready clip's file, the floor loads that file
// into bare libmpv by the same render path, mpv's X11 output plays it too; no recorded moment.
//
// With the word "zoom" each run also plays the client zoomed 4x on the picture's top left corner
// (lines named *_zoomed_*), and prints the zoomed client's CPU and lateness against the unzoomed
// client of the same runs, with the spread of the per-run ratios.
//
// Each run also measures the real program (merova, signed in and a camera opened by keys from xdotool)
// for CPU and memory against the floor and mpv's X11 output (lines camera_view_merova_*), unless
// "no-merova" is among the arguments or xdotool is missing.
//
// bench_camera_view [clip] [zoom] [no-merova] [RUNS] [SECONDS] [PATH_TO_MEROVA_SIM]
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include "demo_service.h"
#include "process_figures.h"
#include "service_clips.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace merova::bench;

constexpr const char* kCamera = "cam-entrance";

// Proportional set size in MB, from /proc.
std::optional<double> pssMegabytes(qint64 pid) {
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return std::nullopt;
}

struct Sample : SideFigures {
    QString surfaceSize;
    std::optional<double> firstFrameMs;
    std::optional<double> recordedFirstFrameMs;
    std::optional<double> pssMb;
    // The real program's run only: whether its camera card showed a picture at the end.
    bool showedPicture = false;
};

// One run of a camera_view_* program, which reports its own steps on stdout.
Sample runSide(const QString& program, const QStringList& arguments, int seconds, qint64 server) {
    Sample sample;
    measureSide(sample, program, arguments, seconds, server,
                [&](QProcess& process, const ReportedLine& line) {
                    if (line.key == "measure-end")
                        sample.pssMb = pssMegabytes(process.processId());
                    else if (line.key == "surface_size")
                        sample.surfaceSize = QString::fromUtf8(line.value);
                    else if (line.key == "first_frame_ms")
                        sample.firstFrameMs = line.number();
                    else if (line.key == "recorded_first_frame_ms")
                        sample.recordedFirstFrameMs = line.number();
                });
    return sample;
}

// A trivial Qt window of the same size: its memory once it has shown itself.
Sample runWindow(const QString& program) {
    Sample sample;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    QDeadlineTimer deadline(30000);
    QByteArray output;
    while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(200);
        output += process.readAllStandardOutput();
        if (output.contains("shown\n")) {
            sample.pssMb = pssMegabytes(process.processId());
            break;
        }
    }
    stop(process);
    return sample;
}

// mpv's own X11 output on the same URL in a window of the client's picture size: CPU and memory over
// the same seconds after a start-up allowance.
Sample runMpvX11(const QString& url, const QString& pictureSize, int seconds, qint64 server) {
    Sample sample;
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty())
        return sample;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(mpv, {QStringLiteral("--no-config"), QStringLiteral("--really-quiet"),
                        QStringLiteral("--vo=x11"), QStringLiteral("--ao=null"), QStringLiteral("--ytdl=no"),
                        QStringLiteral("--geometry=%1+10+10").arg(pictureSize),
                        QStringLiteral("--keep-open=yes"), url});
    if (!process.waitForStarted(5000))
        return sample;
    QThread::msleep(3000);
    const auto start = markCpu(process.processId(), server);
    QThread::msleep(static_cast<unsigned long>(seconds) * 1000);
    sample.cpuPercent = cpuSince(start, process.processId(), server);
    sample.pssMb = pssMegabytes(process.processId());
    stop(process);
    return sample;
}

// Runs xdotool on the display with `arguments`; its standard output, or nothing when it failed.
std::optional<QByteArray> xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        stop(tool);
        return std::nullopt;
    }
    return tool.readAllStandardOutput();
}

// Keys as a user presses them, into the window that has the focus.
bool press(const QStringList& keys) {
    return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + keys)
        .has_value();
}
bool typeText(const QString& text) {
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text})
        .has_value();
}

// Whether a fair share of the camera card of merova's window (its top-left at `origin`, 1280x720)
// shows a picture: a grab of the card's middle through ffmpeg, scaled down to grey levels.
bool cardShowsPicture(const QPoint& origin) {
    QProcess grab;
    grab.start(QStringLiteral("ffmpeg"),
               {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                QStringLiteral("x11grab"), QStringLiteral("-video_size"), QStringLiteral("640x360"),
                QStringLiteral("-i"),
                QStringLiteral("%1+%2,%3")
                    .arg(qEnvironmentVariable("DISPLAY"))
                    .arg(origin.x() + 320)
                    .arg(origin.y() + 100),
                QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-vf"),
                QStringLiteral("scale=64:36"), QStringLiteral("-pix_fmt"), QStringLiteral("gray"),
                QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-")});
    if (!grab.waitForFinished(15000)) {
        stop(grab);
        return false;
    }
    const QByteArray pixels = grab.readAllStandardOutput();
    const auto lit =
        std::count_if(pixels.begin(), pixels.end(), [](char value) { return uchar(value) > 24; });
    return !pixels.isEmpty() && lit * 2 > pixels.size();
}

// The real program: merova started against the service in a home of its own, signed in through its
// login page and a camera opened from the home screen's grid, both by keys from xdotool as a user
// types them (the first tile is the camera the other sides play). CPU and memory over the same
// seconds as mpv's X11 output, after the same start-up allowance.
Sample runMerova(const QString& program, const QString& apiBase, int seconds, qint64 server) {
    Sample sample;
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("MEROVA_BASE_URL"), apiBase);
    environment.insert(QStringLiteral("MEROVA_CREDENTIAL_KEY"),
                       QStringLiteral("BenchKey0123456789abcdefghijklmn"));
    environment.insert(QStringLiteral("MEROVA_NO_ERROR_DIALOG"), QStringLiteral("1"));
    environment.insert(QStringLiteral("MEROVA_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    environment.remove(QStringLiteral("MEROVA_CONFIG"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    QDeadlineTimer deadline(30000);
    QByteArray output;
    while (!output.contains("first-frame") && !deadline.hasExpired() &&
           process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(200);
        output += process.readAllStandardOutput();
    }
    const auto windows = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--pid"), QString::number(process.processId())});
    const QByteArray window = windows ? windows->trimmed().split('\n').value(0) : QByteArray();
    if (!output.contains("first-frame") || window.isEmpty()) {
        std::fprintf(stderr, "bench_camera_view: merova showed no window\n");
        stop(process);
        return sample;
    }
    // The splash page decides after three seconds; the login page is up well within two more.
    QThread::msleep(5000);
    xdotool({QStringLiteral("windowfocus"), QString::fromLatin1(window)});
    // The login page has the e-mail field focused; then the password, the eye, "remember me", Login.
    typeText(QStringLiteral("demo@merova.local"));
    press({QStringLiteral("Tab")});
    typeText(QStringLiteral("merova-demo"));
    press({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")});
    // The home screen has the menu focused: the categories, then the grid's first tile.
    QThread::msleep(3000);
    press({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Return")});
    QThread::msleep(3000);
    const auto start = markCpu(process.processId(), server);
    QThread::msleep(static_cast<unsigned long>(seconds) * 1000);
    sample.cpuPercent = cpuSince(start, process.processId(), server);
    sample.pssMb = pssMegabytes(process.processId());
    QPoint origin;
    if (const auto geometry = xdotool({QStringLiteral("getwindowgeometry"), QString::fromLatin1(window)})) {
        const QByteArray position = geometry->mid(geometry->indexOf("Position: ") + 10).split(' ').value(0);
        origin = QPoint(position.split(',').value(0).toInt(), position.split(',').value(1).toInt());
    }
    sample.showedPicture = cardShowsPicture(origin);
    stop(process);
    return sample;
}

// The sim's pictures, as the run asks for them.
constexpr int kPictureWidth = 1920;
constexpr int kPictureHeight = 1080;

// The picture as the client's surface shows it: scaled to fit, keeping its shape ("WxH").
QString fittedPicture(const QString& surface) {
    const QStringList parts = surface.split(QLatin1Char('x'));
    const QSize box(parts.value(0).toInt(), parts.value(1).toInt());
    if (box.isEmpty())
        return QStringLiteral("805x453");
    const QSize fitted = QSize(kPictureWidth, kPictureHeight).scaled(box, Qt::KeepAspectRatio);
    return QStringLiteral("%1x%2").arg(fitted.width()).arg(fitted.height());
}

struct Service {
    std::string token;
    QString liveUrl;
};

// A moment five minutes before the end of the camera's recording, in seconds since 1970 UTC.
std::optional<qint64> recordedMoment(int port, const std::string& token) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(15);
    const auto answer = client.Get(std::string("/api/v1/Stream/GetRecordedDvrInfo/") + kCamera,
                                   httplib::Headers{{"Authorization", "Bearer " + token}});
    if (!answer || answer->status != 200)
        return std::nullopt;
    const auto range = nlohmann::json::parse(answer->body, nullptr, false);
    try {
        const auto to = range.at("model").at("to").get<qint64>();
        return to > 0 ? std::optional(to - 300) : std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// Has the service make the pieces a player asks for first, so that no side pays for their making
// (merova-sim makes segments on first request): the playlist at the URL, its first two and last
// three segments.
void warmPlaylist(const QUrl& playlist) {
    httplib::Client client("127.0.0.1", playlist.port());
    client.set_connection_timeout(5);
    client.set_read_timeout(30);
    const auto answer = client.Get(playlist.path(QUrl::FullyEncoded).toStdString());
    if (!answer || answer->status != 200)
        return;
    QStringList segments;
    for (const QString& line : QString::fromStdString(answer->body).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            segments << line.trimmed();
    }
    QStringList wanted = segments.mid(0, 2) + segments.mid(std::max(2, int(segments.size()) - 3));
    for (const QString& segment : wanted) {
        const QUrl url = playlist.resolved(QUrl(segment));
        client.Get(
            url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded).toStdString());
    }
}

// The live playlist and the recorded hour from the moment, as the sides will open them.
void warmService(const QString& liveUrl, qint64 moment) {
    warmPlaylist(QUrl(liveUrl));
    warmPlaylist(
        QUrl(QString(liveUrl).replace(QLatin1String(".m3u8"), QStringLiteral("-%1-3600.m3u8").arg(moment))));
}

// The demo user's token and the camera's live playlist.
std::optional<Service> signInToCamera(int port) {
    const auto token = signIn(port);
    if (!token)
        return std::nullopt;
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(15);
    Service service{*token, {}};
    const auto camera = client.Get(std::string("/api/v1/Stream/") + kCamera,
                                   httplib::Headers{{"Authorization", "Bearer " + service.token}});
    if (!camera || camera->status != 200)
        return std::nullopt;
    const auto details = nlohmann::json::parse(camera->body, nullptr, false);
    try {
        service.liveUrl =
            QString::fromStdString(details.at("model").at("liveStream").at("streamUrl").get<std::string>());
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return service;
}

// One run's CPU and memory of every side, on the standard error: the medians hide how far they move.
void reportRun(int run, const Sample& client, const Sample& floor, const Sample& mpv, const Sample* merova) {
    const auto text = [](const std::optional<double>& value) {
        return value ? QString::number(*value, 'f', 1) : QStringLiteral("-");
    };
    std::fprintf(stderr, "bench_camera_view: run %d cpu%%/pss MB: client %s/%s floor %s/%s mpv %s/%s",
                 run + 1, qPrintable(text(client.cpuPercent)), qPrintable(text(client.pssMb)),
                 qPrintable(text(floor.cpuPercent)), qPrintable(text(floor.pssMb)),
                 qPrintable(text(mpv.cpuPercent)), qPrintable(text(mpv.pssMb)));
    if (merova)
        std::fprintf(stderr, " merova %s/%s", qPrintable(text(merova->cpuPercent)),
                     qPrintable(text(merova->pssMb)));
    std::fputc('\n', stderr);
}

// The zoomed client against the unzoomed one: medians, their ratios and the per-run ratios' spread.
template <typename Name>
void printZoomed(const Name& name, const std::vector<Sample>& plain, const std::vector<Sample>& zoomed) {
    using S = Sample;
    for (const auto& [figure, field] :
         {std::pair("cpu_percent", &S::cpuPercent), std::pair("lateness_mean_ms", &S::latenessMeanMs),
          std::pair("dropped_frames", &S::droppedFrames)}) {
        const QByteArray key = QByteArray("client_zoomed_") + figure;
        print(name(key.constData()), median(zoomed, field), 2);
        const QByteArray ratioKey = QByteArray("zoomed_") + figure + "_ratio";
        print(name(ratioKey.constData()), ratio(median(zoomed, field), median(plain, field)), 3);
        std::vector<double> runs;
        for (std::size_t run = 0; run < plain.size() && run < zoomed.size(); ++run)
            if (const auto r = ratio(zoomed[run].*field, plain[run].*field))
                runs.push_back(*r);
        if (runs.empty())
            continue;
        const auto [low, high] = std::minmax_element(runs.begin(), runs.end());
        std::printf("%s: %.3f..%.3f\n", name((ratioKey + "_spread").constData()).constData(), *low, *high);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool clipMode = arguments.removeAll(QStringLiteral("clip")) > 0;
    const bool zoomMode = arguments.removeAll(QStringLiteral("zoom")) > 0;
    // Without xdotool (or with "no-merova") the real program is not measured.
    const bool noMerova = arguments.removeAll(QStringLiteral("no-merova")) > 0 ||
                          QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    const int runs = arguments.size() > 0 ? std::max(1, arguments[0].toInt()) : 3;
    const int seconds = arguments.size() > 1 ? std::max(1, arguments[1].toInt()) : 20;
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString simProgram =
        arguments.size() > 2 ? arguments[2] : bin.filePath(QStringLiteral("merova-sim"));
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_camera_view: needs an X display (run it under xvfb-run)\n");
        return 1;
    }
    const qint64 server = xServerPid();

    QProcess sim;
    // Full HD at 25 frames, as cameras send; clips are ready as soon as they are asked for.
    const auto port = startSimulator(sim, simProgram, bin.filePath(QStringLiteral("../sim-test-cache")),
                                     {QStringLiteral("--picture"),
                                      QStringLiteral("%1x%2@25").arg(kPictureWidth).arg(kPictureHeight),
                                      QStringLiteral("--clip-ready-delay"), QStringLiteral("0")});
    const auto service = port ? signInToCamera(*port) : std::nullopt;
    if (!service) {
        std::fprintf(stderr, "bench_camera_view: merova-sim did not start or sign in\n");
        stop(sim);
        return 1;
    }
    const QString apiBase = QStringLiteral("http://127.0.0.1:%1/api/v1/").arg(*port);
    // A clip's file, cut by the service before the first run so that no side pays for the cut.
    QString clipUrl;
    if (clipMode) {
        const merova::bench::ServiceClips clips(apiBase, service->token, kCamera);
        const auto ready = clips.readyClip(std::chrono::seconds(60));
        if (!ready || !clips.fetch(*ready)) {
            std::fprintf(stderr, "bench_camera_view: merova-sim gave no clip file\n");
            stop(sim);
            return 1;
        }
        clipUrl = *ready;
    }
    std::vector<Sample> client, zoomed, floor, mpv, window, merova;
    for (int run = 0; run < runs; ++run) {
        const auto moment = clipMode ? std::optional<qint64>(0) : recordedMoment(*port, service->token);
        if (!moment) {
            std::fprintf(stderr, "bench_camera_view: the camera has no recording to pick\n");
            stop(sim);
            return 1;
        }
        const QStringList common{apiBase, QString::fromStdString(service->token),
                                 QString::fromLatin1(kCamera), QString::number(seconds),
                                 QString::number(*moment)};
        const QStringList sideArguments = clipMode ? common + QStringList{clipUrl} : common;
        const auto warm = [&] {
            if (!clipMode)
                warmService(service->liveUrl, *moment);
        };
        warm();
        client.push_back(
            runSide(bin.filePath(QStringLiteral("camera_view_client")), sideArguments, seconds, server));
        if (zoomMode) {
            // The client side reads the factor from its environment.
            qputenv("MEROVA_BENCH_ZOOM", "4");
            warm();
            zoomed.push_back(
                runSide(bin.filePath(QStringLiteral("camera_view_client")), sideArguments, seconds, server));
            qunsetenv("MEROVA_BENCH_ZOOM");
        }
        const QString path =
            client.back().renderPath.isEmpty() ? QStringLiteral("software") : client.back().renderPath;
        // The floors show the picture at the size the client's card showed it.
        const QString picture = fittedPicture(client.back().surfaceSize);
        warm();
        floor.push_back(runSide(bin.filePath(QStringLiteral("camera_view_floor")),
                                QStringList{path, picture} + sideArguments, seconds, server));
        warm();
        mpv.push_back(runMpvX11(clipMode ? clipUrl : service->liveUrl, picture, seconds, server));
        window.push_back(runWindow(bin.filePath(QStringLiteral("camera_view_window"))));
        if (!clipMode && !noMerova) {
            warm();
            merova.push_back(runMerova(bin.filePath(QStringLiteral("merova")), apiBase, seconds, server));
        }
        reportRun(run, client.back(), floor.back(), mpv.back(), merova.empty() ? nullptr : &merova.back());
    }
    stop(sim);

    const QByteArray prefix = clipMode ? "clip_view" : "camera_view";
    const auto name = [&](const char* figure) { return prefix + '_' + figure; };
    std::printf("%s: %d\n", name("runs").constData(), runs);
    std::printf("%s: %d\n", name("seconds").constData(), seconds);
    std::printf("%s: %s\n", name("render_path").constData(), qPrintable(client.front().renderPath));
    std::printf("%s: %s\n", name("surface_size").constData(), qPrintable(client.front().surfaceSize));
    std::printf("%s: %s\n", name("picture_size").constData(),
                qPrintable(fittedPicture(client.front().surfaceSize)));
    std::printf("%s: %s\n", name("x_server_measured").constData(), server ? "yes" : "no");
    using S = Sample;
    print(name("client_first_frame_ms"), median(client, &S::firstFrameMs));
    print(name("floor_first_frame_ms"), median(floor, &S::firstFrameMs));
    print(name("first_frame_ratio"), ratio(median(client, &S::firstFrameMs), median(floor, &S::firstFrameMs)),
          2);
    if (!clipMode) {
        print(name("client_recorded_first_frame_ms"), median(client, &S::recordedFirstFrameMs));
        print(name("floor_recorded_first_frame_ms"), median(floor, &S::recordedFirstFrameMs));
        print(name("recorded_first_frame_ratio"),
              ratio(median(client, &S::recordedFirstFrameMs), median(floor, &S::recordedFirstFrameMs)), 2);
    }
    print(name("client_cpu_percent"), median(client, &S::cpuPercent));
    print(name("floor_cpu_percent"), median(floor, &S::cpuPercent));
    print(name("mpv_x11_cpu_percent"), median(mpv, &S::cpuPercent));
    print(name("cpu_ratio"), ratio(median(client, &S::cpuPercent), median(floor, &S::cpuPercent)), 2);
    print(name("cpu_ratio_vs_mpv_x11"), ratio(median(client, &S::cpuPercent), median(mpv, &S::cpuPercent)),
          2);
    print(name("client_dropped_frames"), median(client, &S::droppedFrames), 0);
    print(name("floor_dropped_frames"), median(floor, &S::droppedFrames), 0);
    print(name("client_lateness_mean_ms"), median(client, &S::latenessMeanMs), 2);
    print(name("client_lateness_max_ms"), median(client, &S::latenessMaxMs), 2);
    print(name("floor_lateness_mean_ms"), median(floor, &S::latenessMeanMs), 2);
    print(name("floor_lateness_max_ms"), median(floor, &S::latenessMaxMs), 2);
    if (zoomMode)
        printZoomed(name, client, zoomed);
    print(name("client_pss_mb"), median(client, &S::pssMb));
    print(name("floor_pss_mb"), median(floor, &S::pssMb));
    print(name("mpv_x11_pss_mb"), median(mpv, &S::pssMb));
    print(name("window_pss_mb"), median(window, &S::pssMb));
    print(name("pss_ratio"), ratio(median(client, &S::pssMb), median(floor, &S::pssMb)), 2);
    print(name("pss_ratio_vs_mpv_x11"), ratio(median(client, &S::pssMb), median(mpv, &S::pssMb)), 2);
    if (!merova.empty()) {
        const auto shown =
            std::count_if(merova.begin(), merova.end(), [](const S& s) { return s.showedPicture; });
        std::printf("%s: %d of %d\n", name("merova_showed_picture").constData(), int(shown),
                    int(merova.size()));
        print(name("merova_cpu_percent"), median(merova, &S::cpuPercent));
        print(name("merova_pss_mb"), median(merova, &S::pssMb));
        print(name("merova_cpu_ratio"), ratio(median(merova, &S::cpuPercent), median(floor, &S::cpuPercent)),
              2);
        print(name("merova_cpu_ratio_vs_mpv_x11"),
              ratio(median(merova, &S::cpuPercent), median(mpv, &S::cpuPercent)), 2);
        print(name("merova_pss_ratio"), ratio(median(merova, &S::pssMb), median(floor, &S::pssMb)), 2);
        print(name("merova_pss_ratio_vs_mpv_x11"), ratio(median(merova, &S::pssMb), median(mpv, &S::pssMb)),
              2);
    }
    const auto floorPlusWindow = median(floor, &S::pssMb) && median(window, &S::pssMb)
                                     ? std::optional(*median(floor, &S::pssMb) + *median(window, &S::pssMb))
                                     : std::nullopt;
    print(name("pss_ratio_vs_floor_plus_window"), ratio(median(client, &S::pssMb), floorPlusWindow), 2);
    return 0;
}
