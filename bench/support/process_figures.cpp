/*
 * Runs benchmark programs and turns what they print and what /proc says into figures. measureSide
 * sits on top: runReporting splits the child's output into lines, and the start and end markers
 * among them make it take a CpuMark and later the difference from it. These readings happen inside
 * the line callback, while the child still runs, because its /proc entry goes when it is gone. A
 * figure that could not be had stays empty through median and ratio and is printed as n/a.
 */
#include "process_figures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace merova::bench {

// A pid of 0, which xServerPid gives when it finds no server, yields nothing.
std::optional<double> cpuSeconds(qint64 pid) {
    if (pid <= 0)
        return std::nullopt;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // The cut-off text begins with the state, field 3 of the line, so user time (field 14) is at
    // index 11 and system time (field 15) at 12. That takes at least 13 entries.
    if (fields.size() < 13)
        return std::nullopt;
    // The kernel counts in clock ticks: 250 user and 50 system ticks at 100 per second make 3.0
    // seconds.
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (fields[11].toLongLong() + fields[12].toLongLong()) / ticks; // utime, stime
}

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
        // The kernel separates arguments with zero bytes. The display has to match a whole
        // argument, so :9 does not match a server started for :99.
        const QList<QByteArray> arguments = cmdline.readAll().split('\0');
        if (!arguments.isEmpty() && arguments[0].endsWith("Xvfb") && arguments.contains(display))
            return pid;
    }
    return 0;
}

std::optional<CpuMark> markCpu(qint64 pid, qint64 server) {
    const auto process = cpuSeconds(pid);
    if (!process)
        return std::nullopt;
    // The clock starts after both readings, so the time they take is not counted as measured time.
    CpuMark mark{*process, cpuSeconds(server).value_or(0.0), {}};
    mark.wall.start();
    return mark;
}

std::optional<double> cpuSince(const std::optional<CpuMark>& start, qint64 pid, qint64 server) {
    const auto process = cpuSeconds(pid);
    if (!start || !process)
        return std::nullopt;
    // If the process went from 2.0 to 3.0 s and the server from 1.0 to 1.5 s within 3 s, 1.5 s
    // were used, which is 50 percent. A server that can no longer be read adds nothing. Several
    // busy threads can take the result above 100.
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

// The whole value must be a number, so "n/a" or "12 ms" gives nothing.
std::optional<double> ReportedLine::number() const {
    bool isNumber = false;
    const double parsed = value.toDouble(&isNumber);
    return isNumber ? std::optional(parsed) : std::nullopt;
}

void runReporting(const QString& program, const QStringList& arguments, int seconds,
                  const std::function<void(QProcess&, const ReportedLine&)>& onLine) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    QByteArray pending;
    QDeadlineTimer deadline((120 + seconds) * 1000);
    while (!deadline.hasExpired()) {
        // A quiet program is waited for again; only one that has ended leaves the loop early.
        if (!process.waitForReadyRead(500) && process.state() == QProcess::NotRunning)
            break;
        pending += process.readAllStandardOutput();
        // A read may end in the middle of a line. From "a: 1\nb:" the first line is handed on, and
        // "b:" waits for the rest.
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            // Only the first colon separates, so a value may hold colons itself. A line without
            // one becomes a key with an empty value.
            const qsizetype colon = line.indexOf(':');
            onLine(process, {colon < 0 ? line : line.left(colon),
                             colon < 0 ? QByteArray() : line.mid(colon + 1).trimmed()});
        }
    }
    // Covers both ways out of the loop: a program past its deadline gets ten more seconds to end
    // by itself before it is stopped.
    if (!process.waitForFinished(10000))
        stop(process);
}

void measureSide(SideFigures& figures, const QString& program, const QStringList& arguments, int seconds,
                 qint64 server, const std::function<void(QProcess&, const ReportedLine&)>& onLine) {
    // Lives across the calls of the lambda, from one marker to the other. If the end marker comes
    // without a start, the CPU figure is empty.
    std::optional<CpuMark> start;
    runReporting(program, arguments, seconds, [&](QProcess& process, const ReportedLine& line) {
        if (line.key == "measure-start") {
            start = markCpu(process.processId(), server);
        } else if (line.key == "measure-end") {
            figures.cpuPercent = cpuSince(start, process.processId(), server);
        } else if (line.key == "render_path") {
            figures.renderPath = QString::fromUtf8(line.value);
        } else if (line.key == "lateness_mean_ms") {
            figures.latenessMeanMs = line.number();
        } else if (line.key == "lateness_max_ms") {
            figures.latenessMaxMs = line.number();
        } else if (line.key == "dropped_frames") {
            figures.droppedFrames = line.number();
        }
        onLine(process, line);
    });
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the mean of the
// middle two: {1, 2, 3, 4} gives 2.5.
std::optional<double> median(std::vector<double> values) {
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A bottom of zero, such as no dropped frames on the floor's side, gives no ratio instead of a
// division by zero.
std::optional<double> ratio(std::optional<double> top, std::optional<double> bottom) {
    if (!top || !bottom || *bottom <= 0)
        return std::nullopt;
    return *top / *bottom;
}

void print(const QByteArray& name, std::optional<double> value, int decimals) {
    if (value)
        std::printf("%s: %.*f\n", name.constData(), decimals, *value);
    else
        std::printf("%s: n/a\n", name.constData());
}

} // namespace merova::bench
