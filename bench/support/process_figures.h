#pragma once

// What the whole-process benchmarks read about the programs they start: processor time from /proc,
// the X server's share, the "name: value" lines a program reports, and medians and ratios of runs.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace merova::bench {

// Processor time of a process in seconds (user + system), from /proc.
std::optional<double> cpuSeconds(qint64 pid);

// The Xvfb serving $DISPLAY, or 0.
qint64 xServerPid();

struct CpuMark {
    double process = 0;
    double server = 0;
    QElapsedTimer wall;
};

// The processor time of `pid` and of the X server `server` from now on; nothing when `pid` is gone.
std::optional<CpuMark> markCpu(qint64 pid, qint64 server);

// CPU of `pid` plus the X server since `start`, in percent of one core.
std::optional<double> cpuSince(const std::optional<CpuMark>& start, qint64 pid, qint64 server);

// Terminates a process that still runs, and kills it when it does not end.
void stop(QProcess& process);

// One line a program reports on stdout: "key: value", or a bare key.
struct ReportedLine {
    QByteArray key;
    QByteArray value;

    std::optional<double> number() const;
};

// Runs `program` and hands each line it reports to `onLine` with the running process, until it
// exits or 120 s beyond its `seconds` have passed.
void runReporting(const QString& program, const QStringList& arguments, int seconds,
                  const std::function<void(QProcess&, const ReportedLine&)>& onLine);

// The figures every side's program of a camera-view run reports.
struct SideFigures {
    std::optional<double> cpuPercent; // process + X server, 100 = one core
    std::optional<double> latenessMeanMs;
    std::optional<double> latenessMaxMs;
    std::optional<double> droppedFrames;
    QString renderPath;
};

// Runs a side's program and fills `figures` from what it reports, with the CPU of the process plus
// the X server `server` between its measure-start and measure-end; `onLine` gets every line after
// that, for figures of its own.
void measureSide(SideFigures& figures, const QString& program, const QStringList& arguments, int seconds,
                 qint64 server, const std::function<void(QProcess&, const ReportedLine&)>& onLine);

std::optional<double> median(std::vector<double> values);

// The median of one figure over the runs that have it.
template <typename Sample, typename Figures>
std::optional<double> median(const std::vector<Sample>& samples, std::optional<double> Figures::*field) {
    std::vector<double> values;
    for (const Sample& sample : samples) {
        if (sample.*field)
            values.push_back(*(sample.*field));
    }
    return median(std::move(values));
}

std::optional<double> ratio(std::optional<double> top, std::optional<double> bottom);

// Prints "name: value", or "name: n/a" without a value.
void print(const QByteArray& name, std::optional<double> value, int decimals = 1);

} // namespace merova::bench
