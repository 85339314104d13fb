/*
 * Tests the rules that pick OpenGL or software drawing from a forced value, the platform name and
 * the GL renderer string. Each case hands chooseRenderPath() a fake probe with a fixed answer that
 * counts its calls, so no real GL is needed. The count must also agree with
 * renderPathNeedsProbe().
 */
#include "plugins/video_output/render_path.h"

#include <gtest/gtest.h>

#include <optional>

namespace merova {
namespace {

struct PathCase {
    const char* name;
    QString forced;
    QString platform;
    // Empty when no GL context could be made.
    std::optional<QString> renderer;
    RenderPath expected;
    bool probes;
};

class RenderPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(RenderPathTest, ChoosesThePathAndProbesOnlyWhenNeeded) {
    const PathCase& c = GetParam();
    int probes = 0;
    // The probe is passed as a callback so that it runs only if its answer matters.
    const RenderChoice choice = chooseRenderPath(c.forced, c.platform, [&] {
        ++probes;
        return c.renderer;
    });
    EXPECT_EQ(choice.path, c.expected) << choice.reason.toStdString();
    EXPECT_FALSE(choice.reason.isEmpty());
    EXPECT_EQ(probes, c.probes ? 1 : 0);
    // Decides whether the probe is started ahead of time: it must agree with the choice.
    EXPECT_EQ(renderPathNeedsProbe(c.forced, c.platform), c.probes);
}

// Hardware drivers may mention LLVM too, so that word alone must not be taken for a software
// renderer such as llvmpipe.
const QString kHardware = QStringLiteral("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)");
const QString kLlvmpipe = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");

// Forcing "opengl" overrides a software renderer but still needs a GL context, so it probes and
// falls back without one. Forcing "software" skips the probe.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderPathTest,
    ::testing::Values(
        PathCase{"HardwareGl", "", "xcb", kHardware, RenderPath::OpenGl, true},
        PathCase{"Llvmpipe", "", "xcb", kLlvmpipe, RenderPath::Software, true},
        PathCase{"Softpipe", "", "xcb", QStringLiteral("softpipe"), RenderPath::Software, true},
        PathCase{"WindowsFallbackGl", "", "windows", QStringLiteral("GDI Generic"), RenderPath::Software,
                 true},
        PathCase{"MicrosoftBasicRender", "", "windows",
                 QStringLiteral("Microsoft Basic Render Driver (Software)"), RenderPath::Software, true},
        PathCase{"NoGlContext", "", "xcb", std::nullopt, RenderPath::Software, true},
        PathCase{"OffscreenNeverProbes", "", "offscreen", kHardware, RenderPath::Software, false},
        PathCase{"MinimalNeverProbes", "", "minimal", kHardware, RenderPath::Software, false},
        PathCase{"ForcedOpenGlOnSoftwareGl", "opengl", "xcb", kLlvmpipe, RenderPath::OpenGl, true},
        PathCase{"ForcedOpenGlWithoutGl", "opengl", "xcb", std::nullopt, RenderPath::Software, true},
        PathCase{"ForcedOpenGlOnOffscreen", "opengl", "offscreen", kHardware, RenderPath::Software, false},
        PathCase{"ForcedSoftwareOnHardwareGl", "software", "xcb", kHardware, RenderPath::Software, false},
        PathCase{"UnknownForcedValueIsIgnored", "vulkan", "xcb", kHardware, RenderPath::OpenGl, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace merova
