#pragma once

#include "engine/video_output.h"
#include "plugins/video_output/gl_probe.h"
#include "plugins/video_output/render_path.h"
#include "plugins/video_output/video_output_export.h"

#include <chrono>
#include <optional>

namespace merova {

// Surfaces for MpvPlayer. The render path is chosen once, on first need: libmpv's OpenGL render
// API where the OpenGL driver is hardware, its software render API elsewhere. The OpenGL renderer
// is asked of a child process started with this object, so the answer is usually there before the
// first surface is.
class MEROVA_VIDEO_OUTPUT_EXPORT MpvVideoOutput final : public VideoOutput {
    Q_OBJECT
public:
    // The longest the first surface waits for a probe still running; then it takes software.
    static constexpr std::chrono::milliseconds kProbeBound{3000};
    // The probe waits out the program's start-up so as not to compete with its first frame; a
    // surface asked for earlier starts it itself.
    static constexpr std::chrono::milliseconds kProbeStartDelay{1000};

    // Reads MEROVA_RENDER_PATH and starts the probe when its answer can matter (and an application
    // object exists to tell the platform; otherwise on first need).
    explicit MpvVideoOutput(QObject* parent = nullptr);
    MpvVideoOutput(GlProbe::Command probe, QObject* parent = nullptr);

    // A black placeholder when `player` is not an MpvPlayer or has no core.
    std::unique_ptr<QWidget> createSurface(VideoPlayer& player, QWidget* parent) override;
    QString renderPath() const override;

private:
    RenderPath choice() const;
    std::optional<QString> probedRenderer() const;

    QString m_forced;
    mutable GlProbe m_probe;
    mutable std::optional<RenderPath> m_path;
};

} // namespace merova
