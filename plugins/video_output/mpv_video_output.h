#pragma once

#include "engine/video_output.h"
#include "plugins/video_output/render_path.h"
#include "plugins/video_output/video_output_export.h"

#include <optional>

namespace merova {

// Surfaces for MpvPlayer. The render path is chosen once, on first need: libmpv's OpenGL render
// API where the OpenGL driver is hardware, its software render API elsewhere.
class MEROVA_VIDEO_OUTPUT_EXPORT MpvVideoOutput final : public VideoOutput {
    Q_OBJECT
public:
    using VideoOutput::VideoOutput;

    // A black placeholder when `player` is not an MpvPlayer or has no core.
    std::unique_ptr<QWidget> createSurface(VideoPlayer& player, QWidget* parent) override;
    QString renderPath() const override;

private:
    RenderPath choice() const;
    mutable std::optional<RenderPath> m_path;
};

} // namespace merova
