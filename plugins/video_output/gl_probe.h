#pragma once

#include "plugins/video_output/video_output_export.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace merova {

// Asks a short-lived child process (merova-gl-probe) for the OpenGL renderer. Making a GL context
// in this process would load the OpenGL driver for good, even when the answer then rules OpenGL
// out. The child runs on the same Qt platform as this process.
class MEROVA_VIDEO_OUTPUT_EXPORT GlProbe final {
public:
    struct Command {
        QString program;
        QStringList arguments;
    };

    // merova-gl-probe beside the running executable, where the build and the installation put it.
    static Command besideExecutable();

    explicit GlProbe(Command command);
    // Kills a child still running.
    ~GlProbe();
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    // Starts the child and returns at once; later calls do nothing.
    void start();
    bool hasStarted() const { return m_started; }
    // True once the answer is known: renderer() will not wait.
    bool hasAnswered() const;
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    // The child's GL_RENDERER; nothing when it could not be started, failed, crashed or did not
    // finish within `bound` (it is killed then). Starts the child when start() was not called.
    // Blocks only while the child is still running, and at most `bound`; the answer is kept.
    std::optional<QString> renderer(std::chrono::milliseconds bound);

private:
    std::optional<QString> collect(std::chrono::milliseconds bound);

    Command m_command;
    QProcess m_process;
    bool m_started = false;
    std::optional<std::optional<QString>> m_answer;
};

} // namespace merova
