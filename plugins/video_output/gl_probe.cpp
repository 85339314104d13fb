/*
 * Runs a child process once and turns its exit state and first output line into a renderer name or
 * nothing. start() launches it without waiting; renderer() launches it if that has not happened,
 * lets collect() wait for the end and judge the result, and keeps the outcome. Calling start()
 * early therefore shortens the later wait.
 */
#include "plugins/video_output/gl_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcessEnvironment>

#include <utility>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcVideo, "merova.video", QtWarningMsg)

constexpr int kKillWaitMs = 2000;

QString probeFileName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("merova-gl-probe.exe");
#else
    return QStringLiteral("merova-gl-probe");
#endif
}

} // namespace

GlProbe::Command GlProbe::besideExecutable() {
    // applicationDirPath() needs the application object, so call this after that has been made.
    return {QDir(QCoreApplication::applicationDirPath()).filePath(probeFileName()), {}};
}

GlProbe::GlProbe(Command command) : m_command(std::move(command)) {}

GlProbe::~GlProbe() {
    if (isRunning()) {
        m_process.kill();
        // kill() does not wait for the end, so the child gets a bounded time to go before
        // m_process is destroyed.
        m_process.waitForFinished(kKillWaitMs);
    }
}

void GlProbe::start() {
    // Set even when the launch then fails, so no second child is started and hasAnswered() does
    // not stay false.
    if (std::exchange(m_started, true))
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The answer must hold for the platform this process draws on.
    if (const QString platform = QGuiApplication::platformName(); !platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    m_process.setProcessEnvironment(environment);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.start(m_command.program, m_command.arguments, QIODevice::ReadOnly);
}

bool GlProbe::hasAnswered() const {
    // A child that has ended counts as an answer even before renderer() has collected it into
    // m_answer.
    return m_answer.has_value() || (m_started && !isRunning());
}

std::optional<QString> GlProbe::renderer(std::chrono::milliseconds bound) {
    // The outer optional tells whether the question is settled, the inner one whether there is a
    // name. A failure is thus stored as a settled empty value, and the child is not asked again.
    if (!m_answer) {
        start();
        m_answer = collect(bound);
    }
    return *m_answer;
}

std::optional<QString> GlProbe::collect(std::chrono::milliseconds bound) {
    if (isRunning()) {
        QElapsedTimer waited;
        waited.start();
        const bool finished = m_process.waitForFinished(static_cast<int>(bound.count()));
        // waitForFinished() also returns false when the child could not start; that case goes on
        // to the check below instead of being logged as a timeout.
        if (!finished && m_process.error() != QProcess::FailedToStart) {
            qCWarning(lcVideo) << "the OpenGL probe gave no answer within" << bound.count()
                               << "ms; stopping it";
            m_process.kill();
            m_process.waitForFinished(kKillWaitMs);
            return std::nullopt;
        }
        if (finished)
            qCInfo(lcVideo) << "waited" << waited.elapsed() << "ms for the OpenGL probe";
    }
    // Comes before the exit checks, because a child that never ran has no exit status or code to
    // judge.
    if (m_process.error() == QProcess::FailedToStart) {
        qCWarning(lcVideo).noquote() << "the OpenGL probe did not start:" << m_command.program << "-"
                                     << m_process.errorString();
        return std::nullopt;
    }
    if (m_process.exitStatus() != QProcess::NormalExit) {
        qCWarning(lcVideo) << "the OpenGL probe crashed";
        return std::nullopt;
    }
    if (m_process.exitCode() != 0) {
        qCInfo(lcVideo) << "the OpenGL probe found no OpenGL context (exit code" << m_process.exitCode()
                        << ")";
        return std::nullopt;
    }
    // Only the first line counts, so "Name\nmore" gives "Name"; trimming also removes the carriage
    // return that Windows text output puts before the newline.
    const QString renderer =
        QString::fromLocal8Bit(m_process.readAllStandardOutput()).section('\n', 0, 0).trimmed();
    if (renderer.isEmpty())
        return std::nullopt;
    return renderer;
}

} // namespace merova
