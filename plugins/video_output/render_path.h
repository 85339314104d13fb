#pragma once

#include "plugins/video_output/video_output_export.h"

#include <QString>

#include <functional>
#include <optional>

namespace merova {

enum class RenderPath { OpenGl, Software };

struct RenderChoice {
    RenderPath path = RenderPath::Software;
    QString reason;
};

QString MEROVA_VIDEO_OUTPUT_EXPORT renderPathName(RenderPath path);

// Whether chooseRenderPath would ask for the OpenGL renderer with these settings.
bool MEROVA_VIDEO_OUTPUT_EXPORT renderPathNeedsProbe(const QString& forced, const QString& platformName);

// Picks the render path. `forced` is the value of MEROVA_RENDER_PATH ("opengl" or "software", empty
// when unset); `probeRenderer` answers the GL_RENDERER string of a working OpenGL context, or
// nothing when none can be made. It is only called when the answer matters.
RenderChoice MEROVA_VIDEO_OUTPUT_EXPORT
chooseRenderPath(const QString& forced, const QString& platformName,
                 const std::function<std::optional<QString>()>& probeRenderer);

} // namespace merova
