// The live wall, whole processes under X: merova-sim on a free loopback port, then alternating runs
// of the client's side (wall_client: the wall page with four cameras in a 1280x720 window) and the
// floor (wall_floor: bare libmpv playing one of those cameras into one widget of a tile's size, by
// the same render path). Prints "name: value" lines: CPU of the process plus the X server over the
// measured seconds, UI-thread lateness of a 20 ms timer, dropped frames; the client's CPU as a ratio
// against four floors of the same run (medians over the runs).
//
// bench_wall [RUNS] [SECONDS] [PICTURE] [PATH_TO_MEROVA_SIM]   (PICTURE as merova-sim's --picture)
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Four cameras the service broadcasts.
constexpr const char* kCameras = "cam-entrance,cam-garden,cam-office-desk,cam-office-door";
constexpr const char* kFloorCamera = "cam-entrance";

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
    std::optional<double> cpuPercent; // process + X server, 100 = one core
    std::optional<double> latenessMeanMs;
    std::optional<double> latenessMaxMs;
    std::optional<double> droppedFrames;
    QString renderPath;
    QString tileSize;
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

// One run of a wall program, which reports its own steps on stdout.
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
            const auto numberOrNothing = isNumber ? std::optional(number) : std::nullopt;
            if (key == "measure-start") {
                start = markCpu(process.processId(), server);
            } else if (key == "measure-end") {
                sample.cpuPercent = cpuSince(start, process.processId(), server);
            } else if (key == "render_path") {
                sample.renderPath = QString::fromUtf8(value);
            } else if (key == "tile_size") {
                sample.tileSize = QString::fromUtf8(value);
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

std::optional<double> median(const std::vector<Sample>& samples, std::optional<double> Sample::*field) {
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

void print(const char* name, std::optional<double> value, int decimals = 1) {
    if (value)
        std::printf("%s: %.*f\n", name, decimals, *value);
    else
        std::printf("%s: n/a\n", name);
}

std::optional<std::string> signIn(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(15);
    const nlohmann::json body = {{"email", "demo@merova.local"}, {"password", "merova-demo"}};
    const auto login = client.Post("/api/v1/Users/login", body.dump(), "application/json");
    if (!login || login->status != 200)
        return std::nullopt;
    const auto answer = nlohmann::json::parse(login->body, nullptr, false);
    try {
        return answer.at("model").at("token").get<std::string>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<int> startSimulator(QProcess& sim, const QString& program, const QString& cache,
                                  const QString& picture) {
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(program, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--cache"), cache,
                        QStringLiteral("--picture"), picture});
    // A cold cache costs some seconds of ffmpeg per camera.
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
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const int runs = arguments.size() > 0 ? std::max(1, arguments[0].toInt()) : 3;
    const int seconds = arguments.size() > 1 ? std::max(1, arguments[1].toInt()) : 20;
    // A wall's tiles are some 640 pixels wide: the cameras' sub-streams of that size.
    const QString picture = arguments.size() > 2 ? arguments[2] : QStringLiteral("640x360@15");
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString simProgram =
        arguments.size() > 3 ? arguments[3] : bin.filePath(QStringLiteral("merova-sim"));
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_wall: needs an X display (run it under xvfb-run)\n");
        return 1;
    }
    const qint64 server = xServerPid();

    QProcess sim;
    const auto port =
        startSimulator(sim, simProgram, bin.filePath(QStringLiteral("../sim-test-cache")), picture);
    const auto token = port ? signIn(*port) : std::nullopt;
    if (!token) {
        std::fprintf(stderr, "bench_wall: merova-sim did not start or sign in\n");
        stop(sim);
        return 1;
    }
    const QString apiBase = QStringLiteral("http://127.0.0.1:%1/api/v1/").arg(*port);
    std::vector<Sample> client, floor;
    for (int run = 0; run < runs; ++run) {
        const QStringList tail{QString::number(seconds), QStringLiteral("0")};
        client.push_back(runSide(
            bin.filePath(QStringLiteral("wall_client")),
            QStringList{apiBase, QString::fromStdString(*token), QString::fromLatin1(kCameras)} + tail,
            seconds, server));
        const QString path =
            client.back().renderPath.isEmpty() ? QStringLiteral("software") : client.back().renderPath;
        const QString tile =
            client.back().tileSize.isEmpty() ? QStringLiteral("636x357") : client.back().tileSize;
        floor.push_back(runSide(bin.filePath(QStringLiteral("wall_floor")),
                                QStringList{path, tile, apiBase, QString::fromStdString(*token),
                                            QString::fromLatin1(kFloorCamera)} +
                                    tail,
                                seconds, server));
    }
    stop(sim);

    std::printf("wall_runs: %d\n", runs);
    std::printf("wall_seconds: %d\n", seconds);
    std::printf("wall_picture: %s\n", qPrintable(picture));
    std::printf("wall_render_path: %s\n", qPrintable(client.front().renderPath));
    std::printf("wall_tile_size: %s\n", qPrintable(client.front().tileSize));
    std::printf("wall_x_server_measured: %s\n", server ? "yes" : "no");
    using S = Sample;
    const auto clientCpu = median(client, &S::cpuPercent);
    const auto floorCpu = median(floor, &S::cpuPercent);
    print("wall_client_cpu_percent", clientCpu);
    print("wall_floor_cpu_percent", floorCpu);
    print("wall_cpu_ratio_client_to_4_floors",
          clientCpu && floorCpu && *floorCpu > 0 ? std::optional(*clientCpu / (4 * *floorCpu)) : std::nullopt,
          2);
    print("wall_client_lateness_mean_ms", median(client, &S::latenessMeanMs), 2);
    print("wall_client_lateness_max_ms", median(client, &S::latenessMaxMs), 2);
    print("wall_floor_lateness_mean_ms", median(floor, &S::latenessMeanMs), 2);
    print("wall_floor_lateness_max_ms", median(floor, &S::latenessMaxMs), 2);
    print("wall_client_dropped_frames", median(client, &S::droppedFrames), 0);
    print("wall_floor_dropped_frames", median(floor, &S::droppedFrames), 0);
    return 0;
}
