// The OpenGL probe runner against a stand-in child that answers, fails, crashes or hangs.
#include "plugins/video_output/gl_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <optional>

namespace merova {
namespace {

using namespace std::chrono_literals;

GlProbe::Command fakeProbe(QStringList arguments) {
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fake_gl_probe")),
            std::move(arguments)};
}

struct ProbeCase {
    const char* name;
    QStringList arguments;
    // Empty when the child gives no usable answer; the reason for that is not told apart.
    std::optional<QString> expected;
};

class GlProbeAnswerTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(GlProbeAnswerTest, GivesTheChildsRendererOrNothing) {
    const ProbeCase& c = GetParam();
    GlProbe probe(fakeProbe(c.arguments));
    probe.start();
    // Waits for the child for at most ten seconds. The text must come back without the line end
    // the child prints after it.
    EXPECT_EQ(probe.renderer(10s), c.expected);
    // Failure is an answer too: a child that crashed or printed nothing still leaves the probe
    // answered and no longer running.
    EXPECT_TRUE(probe.hasAnswered());
    EXPECT_FALSE(probe.isRunning());
}

INSTANTIATE_TEST_SUITE_P(Cases, GlProbeAnswerTest,
                         ::testing::Values(ProbeCase{"Answers",
                                                     {"answer", "Fake GPU 9000 (DRM 3.49)"},
                                                     "Fake GPU 9000 (DRM 3.49)"},
                                           ProbeCase{"NoContext", {"fail"}, std::nullopt},
                                           ProbeCase{"Crashes", {"crash"}, std::nullopt},
                                           ProbeCase{"ExitsWithoutAnswer", {"empty"}, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlProbeTest, ChildRunsOnThePlatformThisProcessDrawsOn) {
    const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
    // The variable is set to a value that need not match the platform in use. The child must be
    // given this process's actual platform name, not simply inherit the variable.
    qputenv("QT_QPA_PLATFORM", "xcb");
    GlProbe probe(fakeProbe({"platform"}));
    probe.start();
    // Restored right after start, before anything can fail, so later tests see the old value. The
    // child's environment has to be settled by then.
    qputenv("QT_QPA_PLATFORM", saved);
    EXPECT_EQ(probe.renderer(10s), QGuiApplication::platformName());
}

// A program that cannot be started must end as an empty result, like a failing child.
TEST(GlProbeTest, MissingProgramGivesNothing) {
    GlProbe probe(
        {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("no-such-gl-probe")), {}});
    probe.start();
    EXPECT_EQ(probe.renderer(10s), std::nullopt);
}

// The child sleeps for a minute and the bound is 300 ms, so the runner has to stop it itself.
TEST(GlProbeTest, HangingChildIsStoppedAtTheBound) {
    GlProbe probe(fakeProbe({"hang"}));
    probe.start();
    // Holds because start does not wait for the child.
    EXPECT_FALSE(probe.hasAnswered());
    EXPECT_EQ(probe.renderer(300ms), std::nullopt);
    EXPECT_FALSE(probe.isRunning());
    // The answer is kept: no second wait.
    EXPECT_TRUE(probe.hasAnswered());
    EXPECT_EQ(probe.renderer(10s), std::nullopt);
}

TEST(GlProbeTest, AsksOnFirstNeedWhenNotStartedAndKeepsTheAnswer) {
    GlProbe probe(fakeProbe({"answer", "Fake GPU"}));
    // No start call here: the first renderer call must launch the child on its own, and the second
    // returns the kept text.
    EXPECT_FALSE(probe.hasStarted());
    EXPECT_EQ(probe.renderer(10s), QStringLiteral("Fake GPU"));
    EXPECT_EQ(probe.renderer(10s), QStringLiteral("Fake GPU"));
}

// Looks just at the file, without running it, so no OpenGL is needed. It catches a build that
// leaves the real probe out or puts it elsewhere.
TEST(GlProbeTest, TheRealProbeIsBuiltBesideTheExecutable) {
    const QFileInfo program(GlProbe::besideExecutable().program);
    EXPECT_TRUE(program.isExecutable()) << program.filePath().toStdString();
}

} // namespace
} // namespace merova
