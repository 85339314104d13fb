// Prints, per picture format, how many seconds of video the service makes in a second of ffmpeg:
// one run (a segment and the rest of its loop pass), and a minute served in order as a player asks
// for it; against the floor of the same run without the moment's text and mark. A player at rate r
// never waits on the service when the served minute is made faster than r times real time.

#include "sim/moment_store.h"
#include "sim/segment_cache.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace merova::sim;

const SegmentLoop kLoop{};

struct Format {
    const char* name;
    PictureFormat picture;
    double rate; // the playback rate it must keep up with
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The floor: the loop's files coded again as one run of the same length, no filters.
double floorRun(const SegmentCache& cache, const QString& work) {
    QString list;
    for (int file = 0; file < kLoop.count; ++file)
        list += QStringLiteral("file '%1'\n").arg(*cache.segmentFile(QStringLiteral("cam"), file));
    QFile listFile(QDir(work).filePath(QStringLiteral("floor.txt")));
    listFile.open(QIODevice::WriteOnly);
    listFile.write(list.toUtf8());
    listFile.close();
    QElapsedTimer clock;
    clock.start();
    QString error;
    runFfmpeg(QStringLiteral("ffmpeg"),
              {QStringLiteral("-f"), QStringLiteral("concat"), QStringLiteral("-safe"), QStringLiteral("0"),
               QStringLiteral("-i"), listFile.fileName(), QStringLiteral("-c:v"), QStringLiteral("libx264"),
               QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-f"),
               QStringLiteral("segment"), QStringLiteral("-segment_time"), QString::number(kLoop.seconds),
               QStringLiteral("-segment_format"), QStringLiteral("mpegts"), QStringLiteral("floor%d.ts")},
              work, &error);
    return clock.elapsed() / 1000.0;
}

void measure(const Format& format, int rounds) {
    QTemporaryDir root;
    SegmentCache cache(root.path(), kLoop, format.picture);
    QString error;
    if (!cache.prepare(
            {{QStringLiteral("cam"), QStringLiteral("Entrance"), pictureSources(format.picture).front()}},
            &error)) {
        std::fprintf(stderr, "bench_sim_moments: %s\n", qPrintable(error));
        return;
    }
    const MomentEncoder::LoopFile loopFile = [&](int file) {
        return cache.segmentFile(QStringLiteral("cam"), file);
    };
    const MomentEncoder encoder(kLoop, format.picture);
    // A loop pass that starts now, so every round makes new pieces.
    const std::int64_t first = (QDateTime::currentSecsSinceEpoch() / 12 + 1) * 6;
    std::vector<double> runs, floors, minutes;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        encoder.encode(loopFile, {first + 6 * round, (first + 6 * round) * kLoop.seconds}, kLoop.count,
                       &error);
        runs.push_back(clock.elapsed() / 1000.0);
        floors.push_back(floorRun(cache, root.path()));
        MomentStore store{MomentEncoder(kLoop, format.picture)};
        clock.restart();
        // A minute asked for in order, from one second into a segment, as a tap plays it.
        const std::int64_t start = first + 1000 * (round + 1);
        for (int piece = 0; piece < 30; ++piece)
            store.piece(QStringLiteral("cam"), {start + piece, (start + piece) * 2 + (piece == 0 ? 1 : 0)},
                        loopFile, &error);
        minutes.push_back(clock.elapsed() / 1000.0);
    }
    const double runSeconds = kLoop.count * kLoop.seconds;
    std::printf("%s run of %g s: %.3f s (%.1fx real time), floor %.3f s, ratio %.2f\n", format.name,
                runSeconds, median(runs), runSeconds / median(runs), median(floors),
                median(runs) / median(floors));
    std::printf("%s minute served in order: %.3f s (%.1fx real time; playback at %gx needs %gx), "
                "%.0f ms a segment against %.0f ms of playback\n",
                format.name, median(minutes), 59.0 / median(minutes), format.rate, format.rate,
                1000 * median(minutes) / 30, 1000.0 * kLoop.seconds / format.rate);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    measure({"640x360@15", PictureFormat{}, 8}, rounds);
    measure({"1920x1080@25", PictureFormat{1920, 1080, 25}, 1}, rounds);
    return 0;
}
