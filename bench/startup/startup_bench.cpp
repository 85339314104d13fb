// Time from process start to the first painted frame: merova against a trivial Qt window (the floor),
// alternating runs in one invocation. Prints "name: value" lines and the ratio of the medians.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Starts the clock before the program, so process creation counts. Gives nothing when the program
// ends without the marker or stays silent about it for 30 seconds.
std::optional<double> timeToFirstFrame(const QString& program, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray output;
    while (timer.elapsed() < 30000) {
        // A wait that times out is no failure while the program still runs; the loop just waits
        // again.
        if (!process.waitForReadyRead(1000) && process.state() == QProcess::NotRunning)
            break;
        output += process.readAllStandardOutput();
        // The whole output so far is searched, since the marker may arrive split over two reads.
        if (output.contains("first-frame")) {
            // Taken before the wait for the exit, so that shutting down is not counted as startup.
            const double milliseconds = timer.nsecsElapsed() / 1e6;
            process.waitForFinished(10000);
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished(5000);
            }
            return milliseconds;
        }
    }
    process.kill();
    process.waitForFinished(5000);
    return std::nullopt;
}

// Needs at least one value, which main checks before calling. {3, 1, 2} gives 2, and {1, 2, 3, 4}
// gives 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Text that is no number reads as 0 and is raised to 1, as are negative counts.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QDir bin(QCoreApplication::applicationDirPath());

    // Both programs use this folder as their home instead of the user's. It lasts for all runs, so
    // a later run finds what earlier ones left there.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("MEROVA_REPORT_FIRST_FRAME", "1");
    environment.insert("MEROVA_EXIT_AFTER_FIRST_FRAME", "1");
    // A value already set by the caller wins over the default.
    if (!environment.contains("MEROVA_BASE_URL"))
        environment.insert("MEROVA_BASE_URL", "http://127.0.0.1:9/api/v1/");
    if (!environment.contains("MEROVA_CREDENTIAL_KEY"))
        environment.insert("MEROVA_CREDENTIAL_KEY", "BenchKey0123456789abcdefghijklmn");

    std::vector<double> merova;
    std::vector<double> floor;
    for (int i = 0; i < runs; ++i) {
        // A failed run is left out of its side's median; only a side without a single good run
        // ends the benchmark with an error.
        if (auto ms = timeToFirstFrame(bin.filePath("startup_floor_window"), environment))
            floor.push_back(*ms);
        if (auto ms = timeToFirstFrame(bin.filePath("merova"), environment))
            merova.push_back(*ms);
    }
    if (merova.empty() || floor.empty()) {
        std::fprintf(stderr, "bench_startup: a program did not show its first frame\n");
        return 1;
    }
    std::printf("startup_runs: %d\n", runs);
    std::printf("startup_floor_first_frame_ms: %.1f\n", median(floor));
    std::printf("startup_merova_first_frame_ms: %.1f\n", median(merova));
    std::printf("startup_ratio: %.2f\n", median(merova) / median(floor));
    return 0;
}
