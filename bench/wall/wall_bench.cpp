// The live wall, whole processes under X: merova-sim on a free loopback port, then alternating runs
// of the client's side (wall_client: the wall page with four cameras in a 1280x720 window) and the
// floor (wall_floor: one process playing the same four cameras with four bare libmpv cores into four
// widgets of a tile's size, by the same render path). Prints "name: value" lines: CPU of the process
// plus the X server over the measured seconds, UI-thread lateness of a 20 ms timer, dropped frames;
// the client's CPU as a ratio against the floor of the same run (medians over the runs).
//
// bench_wall [RUNS] [SECONDS] [PICTURE] [PATH_TO_MEROVA_SIM]   (PICTURE as merova-sim's --picture)
#include "demo_service.h"
#include "process_figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace merova::bench;

// Four cameras the service broadcasts.
constexpr const char* kCameras = "cam-entrance,cam-garden,cam-office-desk,cam-office-door";

struct Sample : SideFigures {
    QString tileSize;
};

// One run of a wall program, which reports its own steps on stdout.
Sample runSide(const QString& program, const QStringList& arguments, int seconds, qint64 server) {
    Sample sample;
    measureSide(sample, program, arguments, seconds, server, [&](QProcess&, const ReportedLine& line) {
        if (line.key == "tile_size")
            sample.tileSize = QString::fromUtf8(line.value);
    });
    return sample;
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
    const auto port = startSimulator(sim, simProgram, bin.filePath(QStringLiteral("../sim-test-cache")),
                                     {QStringLiteral("--picture"), picture});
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
        floor.push_back(runSide(
            bin.filePath(QStringLiteral("wall_floor")),
            QStringList{path, tile, apiBase, QString::fromStdString(*token), QString::fromLatin1(kCameras)} +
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
    print("wall_cpu_ratio", ratio(clientCpu, floorCpu), 2);
    print("wall_client_lateness_mean_ms", median(client, &S::latenessMeanMs), 2);
    print("wall_client_lateness_max_ms", median(client, &S::latenessMaxMs), 2);
    print("wall_floor_lateness_mean_ms", median(floor, &S::latenessMeanMs), 2);
    print("wall_floor_lateness_max_ms", median(floor, &S::latenessMaxMs), 2);
    print("wall_client_dropped_frames", median(client, &S::droppedFrames), 0);
    print("wall_floor_dropped_frames", median(floor, &S::droppedFrames), 0);
    return 0;
}
