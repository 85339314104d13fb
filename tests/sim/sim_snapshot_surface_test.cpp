// A snapshot of merova-sim's live stream while a surface of either render path draws it in a window
// smaller than the video: the file has the video's own size and shows its picture.

#include "sim_process.h"
#include "snapshot_picture.h"

#include "plugins/video_output/mpv_video_output.h"
#include "plugins/video_output/video_surface.h"
#include "plugins/video_player/mpv_player.h"
#include "plugins/video_player/mpv_video_player_library.h"

#include "support/wait.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace merova {
namespace {

using namespace std::chrono_literals;

// The limit of a single wait in milliseconds, not of the whole test.
constexpr int kWaitMs = 20000;
// Both the size asked of the simulator and the size expected of the file, so the two cannot drift
// apart.
const QSize kPicture(640, 360);

bool displayHasOpenGl() {
    // A function-local static: the probe runs once per process, at the first call, and later calls
    // reuse its answer.
    static const bool hasOpenGl = GlProbe(GlProbe::besideExecutable()).renderer(10s).has_value();
    return hasOpenGl;
}

std::optional<QString> liveUrl(test::SimProcess& sim) {
    const auto client = sim.client();
    const auto token = test::loginDemo(*client);
    if (!token)
        return std::nullopt;
    const auto details = client->Get("/api/v1/Stream/cam-entrance", test::bearer(*token));
    if (!details || details->status != 200)
        return std::nullopt;
    return QString::fromStdString(
        nlohmann::json::parse(details->body)["model"]["liveStream"]["streamUrl"].get<std::string>());
}

class SimSnapshotSurfaceTest : public ::testing::TestWithParam<RenderPath> {
protected:
    // The variable belongs to the process, so it is removed before the next path or another test
    // runs.
    void TearDown() override { qunsetenv("MEROVA_RENDER_PATH"); }
};

TEST_P(SimSnapshotSurfaceTest, TheFileHasTheVideosSizeWhateverTheWindow) {
    const RenderPath path = GetParam();
    if (path == RenderPath::OpenGl && !displayHasOpenGl())
        GTEST_SKIP() << "no OpenGL on this display";
    // Set before the output is built; the check of renderPath() below makes sure that the choice
    // was taken up.
    qputenv("MEROVA_RENDER_PATH", renderPathName(path).toUtf8());
    test::SimProcess sim;
    // The argument becomes "640x360@15".
    ASSERT_TRUE(sim.start({QStringLiteral("--picture"),
                           QStringLiteral("%1x%2@15").arg(kPicture.width()).arg(kPicture.height())}))
        << sim.stderrText().toStdString();
    const auto url = liveUrl(sim);
    ASSERT_TRUE(url);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    MpvVideoPlayerLibrary library;
    library.ensureInitialized();
    MpvVideoOutput output;
    ASSERT_EQ(output.renderPath(), renderPathName(path));
    // With "libmpv" as video output mpv opens no window of its own and leaves the drawing to the
    // surface; "null" drops the sound.
    MpvPlayer player(MpvPlayer::Outputs{QStringLiteral("libmpv"), QStringLiteral("null")});
    QWidget window;
    // The surface has a parent but is owned by this pointer. Deleting it takes it out of the
    // window, so it is not deleted twice. On an early return it also goes first, before the window
    // and the player declared above it.
    std::unique_ptr<QWidget> surface = output.createSurface(player, &window);
    ASSERT_NE(qobject_cast<VideoSurface*>(surface.get()), nullptr);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface.get());
    // Half the video's size, 320x180, so a picture grabbed from the window could not pass for the
    // video's own.
    window.resize(kPicture / 2);
    window.show();
    player.open(*url);
    // A position past one second shows that playback has really moved on before the snapshot is
    // asked for.
    MEROVA_TRY_VERIFY(player.isPlaying() && player.position() > 1.0, kWaitMs);

    // Connected before the request, so an early answer is not missed.
    QSignalSpy finished(&player, &VideoPlayer::snapshotFinished);
    const QString file = QDir(folder.path()).filePath(QStringLiteral("frame.png"));
    player.takeSnapshot(file);
    MEROVA_TRY_VERIFY(!finished.isEmpty(), kWaitMs);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0], (QVariantList{file, true}));
    EXPECT_TRUE(test::isPictureFile(file, kPicture));

    // The surface goes before the player, as it must.
    surface.reset();
    player.dispose();
}

// The path's name becomes the end of the test's name, so a failure tells which path it was.
INSTANTIATE_TEST_SUITE_P(Paths, SimSnapshotSurfaceTest,
                         ::testing::Values(RenderPath::Software, RenderPath::OpenGl),
                         [](const auto& info) { return renderPathName(info.param).toStdString(); });

} // namespace
} // namespace merova
