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
// bench_camera_view [clip] [RUNS] [SECONDS] [PATH_TO_MEROVA_SIM]
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "service_clips.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kCamera = "cam-entrance";

// Processor time of a process in seconds (user + system), from /proc.
std::optional<double> cpuSeconds(qint64 pid) {
    if (pid <= 0)
        return std::nullopt;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (fields[11].toLongLong() + fields[12].toLongLong()) / ticks; // utime, stime
}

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

// The Xvfb serving $DISPLAY, or 0.
qint64 xServerPid() {
    const QByteArray display = qgetenv("DISPLAY");
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = cmdline.readAll().split('\0');
        if (!arguments.isEmpty() && arguments[0].endsWith("Xvfb") && arguments.contains(display))
            return pid;
    }
    return 0;
}

struct Sample {
    std::optional<double> firstFrameMs;
    std::optional<double> recordedFirstFrameMs;
    std::optional<double> cpuPercent; // process + X server, 100 = one core
    std::optional<double> latenessMeanMs;
    std::optional<double> latenessMaxMs;
    std::optional<double> droppedFrames;
    std::optional<double> pssMb;
    QString renderPath;
};

struct CpuMark {
    double process = 0;
    double server = 0;
    QElapsedTimer wall;
};

std::optional<CpuMark> markCpu(qint64 pid, qint64 server) {
    const auto process = cpuSeconds(pid);
    if (!process)
        return std::nullopt;
    CpuMark mark{*process, cpuSeconds(server).value_or(0.0), {}};
    mark.wall.start();
    return mark;
}

std::optional<double> cpuSince(const std::optional<CpuMark>& start, qint64 pid, qint64 server) {
    const auto process = cpuSeconds(pid);
    if (!start || !process)
        return std::nullopt;
    const double used =
        *process - start->process + cpuSeconds(server).value_or(start->server) - start->server;
    return 100.0 * used / (start->wall.nsecsElapsed() / 1e9);
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// One run of a camera_view_* program, which reports its own steps on stdout.
Sample runSide(const QString& program, const QStringList& arguments, int seconds, qint64 server) {
    Sample sample;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    std::optional<CpuMark> start;
    QByteArray pending;
    QDeadlineTimer deadline((120 + seconds) * 1000);
    while (!deadline.hasExpired()) {
        if (!process.waitForReadyRead(500) && process.state() == QProcess::NotRunning)
            break;
        pending += process.readAllStandardOutput();
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            const qsizetype colon = line.indexOf(':');
            const QByteArray key = colon < 0 ? line : line.left(colon);
            const QByteArray value = colon < 0 ? QByteArray() : line.mid(colon + 1).trimmed();
            bool isNumber = false;
            const double number = value.toDouble(&isNumber);
            auto numberOrNothing = isNumber ? std::optional(number) : std::nullopt;
            if (key == "measure-start") {
                start = markCpu(process.processId(), server);
            } else if (key == "measure-end") {
                sample.cpuPercent = cpuSince(start, process.processId(), server);
                sample.pssMb = pssMegabytes(process.processId());
            } else if (key == "render_path") {
                sample.renderPath = QString::fromUtf8(value);
            } else if (key == "first_frame_ms") {
                sample.firstFrameMs = numberOrNothing;
            } else if (key == "recorded_first_frame_ms") {
                sample.recordedFirstFrameMs = numberOrNothing;
            } else if (key == "lateness_mean_ms") {
                sample.latenessMeanMs = numberOrNothing;
            } else if (key == "lateness_max_ms") {
                sample.latenessMaxMs = numberOrNothing;
            } else if (key == "dropped_frames") {
                sample.droppedFrames = numberOrNothing;
            }
        }
    }
    if (!process.waitForFinished(10000))
        stop(process);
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

// mpv's own X11 output on the same URL: CPU and memory over the same seconds after a start-up allowance.
Sample runMpvX11(const QString& url, int seconds, qint64 server) {
    Sample sample;
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty())
        return sample;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(mpv, {QStringLiteral("--no-config"), QStringLiteral("--really-quiet"),
                        QStringLiteral("--vo=x11"), QStringLiteral("--ao=null"), QStringLiteral("--ytdl=no"),
                        QStringLiteral("--geometry=1280x720+10+10"), QStringLiteral("--autofit=1280x720"),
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

std::optional<double> median(std::vector<Sample>& samples, std::optional<double> Sample::*field) {
    std::vector<double> values;
    for (const Sample& sample : samples) {
        if (sample.*field)
            values.push_back(*(sample.*field));
    }
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void print(const QByteArray& name, std::optional<double> value, int decimals = 1) {
    if (value)
        std::printf("%s: %.*f\n", name.constData(), decimals, *value);
    else
        std::printf("%s: n/a\n", name.constData());
}

std::optional<double> ratio(std::optional<double> top, std::optional<double> bottom) {
    if (!top || !bottom || *bottom <= 0)
        return std::nullopt;
    return *top / *bottom;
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

std::optional<Service> signIn(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(15);
    const nlohmann::json body = {{"email", "demo@merova.local"}, {"password", "merova-demo"}};
    const auto login = client.Post("/api/v1/Users/login", body.dump(), "application/json");
    if (!login || login->status != 200)
        return std::nullopt;
    const auto answer = nlohmann::json::parse(login->body, nullptr, false);
    if (!answer.is_object() || !answer.contains("model") || !answer["model"].contains("token"))
        return std::nullopt;
    Service service{answer["model"]["token"].get<std::string>(), {}};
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

std::optional<int> startSimulator(QProcess& sim, const QString& program, const QString& cache) {
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Full HD at 25 frames, as cameras send; clips are ready as soon as they are asked for.
    sim.start(program, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--cache"), cache,
                        QStringLiteral("--picture"), QStringLiteral("1920x1080@25"),
                        QStringLiteral("--clip-ready-delay"), QStringLiteral("0")});
    // A cold cache costs some ten seconds of ffmpeg per camera at this size.
    QDeadlineTimer deadline(600000);
    QByteArray output;
    while (!deadline.hasExpired() && sim.state() != QProcess::NotRunning) {
        sim.waitForReadyRead(200);
        output += sim.readAllStandardOutput();
        if (const qsizetype end = output.indexOf('\n'); end >= 0) {
            const QByteArray line = output.left(end).trimmed();
            const QByteArray prefix = "listening on 127.0.0.1:";
            return line.startsWith(prefix) ? std::optional(line.mid(prefix.size()).toInt()) : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool clipMode = arguments.removeAll(QStringLiteral("clip")) > 0;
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
    const auto port = startSimulator(sim, simProgram, bin.filePath(QStringLiteral("../sim-test-cache")));
    const auto service = port ? signIn(*port) : std::nullopt;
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
    std::vector<Sample> client, floor, mpv, window;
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
        client.push_back(
            runSide(bin.filePath(QStringLiteral("camera_view_client")), sideArguments, seconds, server));
        const QString path =
            client.back().renderPath.isEmpty() ? QStringLiteral("software") : client.back().renderPath;
        floor.push_back(runSide(bin.filePath(QStringLiteral("camera_view_floor")),
                                QStringList{path} + sideArguments, seconds, server));
        mpv.push_back(runMpvX11(clipMode ? clipUrl : service->liveUrl, seconds, server));
        window.push_back(runWindow(bin.filePath(QStringLiteral("camera_view_window"))));
    }
    stop(sim);

    const QByteArray prefix = clipMode ? "clip_view" : "camera_view";
    const auto name = [&](const char* figure) { return prefix + '_' + figure; };
    std::printf("%s: %d\n", name("runs").constData(), runs);
    std::printf("%s: %d\n", name("seconds").constData(), seconds);
    std::printf("%s: %s\n", name("render_path").constData(), qPrintable(client.front().renderPath));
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
    print(name("client_pss_mb"), median(client, &S::pssMb));
    print(name("floor_pss_mb"), median(floor, &S::pssMb));
    print(name("mpv_x11_pss_mb"), median(mpv, &S::pssMb));
    print(name("window_pss_mb"), median(window, &S::pssMb));
    print(name("pss_ratio"), ratio(median(client, &S::pssMb), median(floor, &S::pssMb)), 2);
    const auto floorPlusWindow = median(floor, &S::pssMb) && median(window, &S::pssMb)
                                     ? std::optional(*median(floor, &S::pssMb) + *median(window, &S::pssMb))
                                     : std::nullopt;
    print(name("pss_ratio_vs_floor_plus_window"), ratio(median(client, &S::pssMb), floorPlusWindow), 2);
    return 0;
}
