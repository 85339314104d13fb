/*
 * Decides between OpenGL and software drawing from the forced setting, the platform and the probed
 * renderer name. The tests run from cheapest to most costly, and the first that matches supplies
 * both the path and the reason for the log.
 */
#include "plugins/video_output/render_path.h"

#include <array>

namespace merova {

namespace {

// QOpenGLWidget crashes on these platforms instead of failing.
bool lacksOpenGlWidgets(const QString& platformName) {
    return platformName == "offscreen" || platformName == "minimal";
}

// A case-insensitive substring is enough: "llvmpipe (LLVM 15.0.7, 256 bits)" counts as software
// through "llvmpipe".
bool isSoftwareRenderer(const QString& renderer) {
    // Mesa's CPU rasterisers and Windows' OpenGL 1.1 fallback.
    static constexpr std::array<const char*, 4> kSoftware{"llvmpipe", "softpipe", "software", "gdi generic"};
    for (const char* name : kSoftware) {
        if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

QString renderPathName(RenderPath path) {
    return path == RenderPath::OpenGl ? QStringLiteral("opengl") : QStringLiteral("software");
}

// Repeats the two tests chooseRenderPath() makes before probing; change both together, or the
// early probe start no longer matches the need.
bool renderPathNeedsProbe(const QString& forced, const QString& platformName) {
    return !lacksOpenGlWidgets(platformName) && forced != "software";
}

RenderChoice chooseRenderPath(const QString& forced, const QString& platformName,
                              const std::function<std::optional<QString>()>& probeRenderer) {
    // Comes before the forced value, so "opengl" on the offscreen platform still gives software.
    if (lacksOpenGlWidgets(platformName))
        return {RenderPath::Software,
                QStringLiteral("no OpenGL widgets on the %1 platform").arg(platformName)};
    if (forced == "software")
        return {RenderPath::Software, QStringLiteral("forced by MEROVA_RENDER_PATH")};

    const std::optional<QString> renderer = probeRenderer();
    if (!renderer)
        return {RenderPath::Software, QStringLiteral("no OpenGL context")};
    // Skips the software check: forced "opengl" accepts even llvmpipe. An unrecognised forced
    // value falls through as if unset.
    if (forced == "opengl")
        return {RenderPath::OpenGl, QStringLiteral("forced by MEROVA_RENDER_PATH on %1").arg(*renderer)};
    if (isSoftwareRenderer(*renderer))
        return {RenderPath::Software, QStringLiteral("OpenGL is software (%1)").arg(*renderer)};
    return {RenderPath::OpenGl, QStringLiteral("OpenGL renderer %1").arg(*renderer)};
}

} // namespace merova
