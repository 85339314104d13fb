/*
 * Checks how MpvLibrary finds libmpv at run time and what players and surfaces do when it cannot.
 * The parameterized suite builds a library from candidates that must all fail, then looks at the
 * library itself, at a bare MpvPlayer and at a player with a surface made through the plug-in
 * classes. The plain tests cover the working side, a later name that loads and several threads
 * asking at once, and need a real libmpv.
 */
#include "plugins/video_output/mpv_video_output.h"
#include "plugins/video_output/video_surface.h"
#include "plugins/video_player/mpv_library.h"
#include "plugins/video_player/mpv_player.h"
#include "plugins/video_player/mpv_video_player_library.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace merova {
namespace {

constexpr int kWaitMs = 15000;
// Starts the error of each unusable library, even one with an empty candidate list.
const QString kCannotLoad = QStringLiteral("the video library libmpv cannot be loaded: ");
const QString kNoSuchLibrary = QStringLiteral("merova_no_such_mpv");

// Null outputs let the core decode and keep time with neither a window nor a sound device.
MpvPlayer::Outputs headless() {
    return {QStringLiteral("null"), QStringLiteral("null")};
}

// A library that loads but has no mpv entry points: this very plug-in, which no longer links libmpv.
MpvLibrary::Candidate libraryWithoutMpv() {
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/merova_plugin_video_player")};
}

struct UnusableCase {
    const char* label;
    // Called in SetUp() and not when the cases are listed, because libraryWithoutMpv() needs a
    // QCoreApplication to find its folder.
    std::function<std::vector<MpvLibrary::Candidate>()> candidates;
    // Each must appear in the error.
    std::vector<QString> mentions;
};

class MpvLibraryUnusableTest : public ::testing::TestWithParam<UnusableCase> {
protected:
    void SetUp() override { m_library = std::make_unique<MpvLibrary>(GetParam().candidates()); }

    // Owned by the fixture, so it outlives the players that a test body creates as locals.
    std::unique_ptr<MpvLibrary> m_library;
};

TEST_P(MpvLibraryUnusableTest, GivesNoEntryPointsAndSaysWhy) {
    EXPECT_EQ(m_library->api(), nullptr);
    const QString error = m_library->error();
    EXPECT_TRUE(error.startsWith(kCannotLoad)) << error.toStdString();
    // "NoNames" mentions nothing, so for it only the prefix is checked.
    for (const QString& mention : GetParam().mentions)
        EXPECT_TRUE(error.contains(mention)) << error.toStdString();
}

TEST_P(MpvLibraryUnusableTest, PlayersReportTheReasonInsteadOfCrashing) {
    MpvPlayer player(*m_library, headless());
    EXPECT_EQ(player.handle(), nullptr);
    EXPECT_EQ(player.mpv(), nullptr);
    QSignalSpy errors(&player, &VideoPlayer::errorOccurred);
    player.open(QStringLiteral("http://127.0.0.1:9/none.m3u8"));
    player.play();
    // There is no core behind these calls; each must do nothing rather than use the null handle.
    player.setRate(2.0);
    player.setVolume(50.0);
    player.pause();
    // wait() counts only signals that arrive after it starts, so the error has to come through the
    // event loop and not from inside open().
    ASSERT_TRUE(errors.wait(kWaitMs));
    EXPECT_EQ(errors.first().first().toString(), m_library->error());
    EXPECT_FALSE(player.isPlaying());
    player.dispose();
}

TEST_P(MpvLibraryUnusableTest, LibraryPlayersReportAndSurfacesStayBlack) {
    MpvVideoPlayerLibrary players(*m_library, {QStringLiteral("libmpv"), QStringLiteral("null")});
    players.ensureInitialized();
    const std::unique_ptr<VideoPlayer> player = players.createPlayer();
    ASSERT_NE(player, nullptr);

    MpvVideoOutput output;
    const std::unique_ptr<QWidget> surface = output.createSurface(*player, nullptr);
    ASSERT_NE(surface, nullptr);
    // Without a core the output hands back a plain black widget, so a screen still has something
    // to place in its layout.
    EXPECT_EQ(qobject_cast<VideoSurface*>(surface.get()), nullptr);
    EXPECT_EQ(surface->palette().color(QPalette::Window), QColor(Qt::black));

    QSignalSpy errors(player.get(), &VideoPlayer::errorOccurred);
    player->open(QStringLiteral("http://127.0.0.1:9/none.m3u8"));
    ASSERT_TRUE(errors.wait(kWaitMs));
    EXPECT_TRUE(errors.first().first().toString().startsWith(kCannotLoad));
}

// mpv_create belongs to the client API and mpv_render_context_render to the render API; finding
// both in one error shows that it names more than the first missing function. "EveryNameFails"
// expects the failures of both candidates in one text.
INSTANTIATE_TEST_SUITE_P(
    Libraries, MpvLibraryUnusableTest,
    ::testing::Values(
        UnusableCase{"Missing",
                     [] {
                         return std::vector<MpvLibrary::Candidate>{{kNoSuchLibrary, 2}};
                     },
                     {kNoSuchLibrary}},
        UnusableCase{"WithoutEntryPoints",
                     [] { return std::vector<MpvLibrary::Candidate>{libraryWithoutMpv()}; },
                     {QStringLiteral("merova_plugin_video_player"), QStringLiteral("mpv_create"),
                      QStringLiteral("mpv_render_context_render")}},
        UnusableCase{"EveryNameFails",
                     [] {
                         return std::vector<MpvLibrary::Candidate>{{kNoSuchLibrary, 2}, libraryWithoutMpv()};
                     },
                     {kNoSuchLibrary, QStringLiteral("mpv_create")}},
        UnusableCase{"NoNames", [] { return std::vector<MpvLibrary::Candidate>{}; }, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(MpvLibraryTest, FallsBackToTheNextName) {
    // The first name fails, so api() can succeed only by going on to the default names.
    std::vector<MpvLibrary::Candidate> candidates{{kNoSuchLibrary, 2}};
    for (const MpvLibrary::Candidate& candidate : MpvLibrary::defaultCandidates())
        candidates.push_back(candidate);
    MpvLibrary library(candidates);
    ASSERT_NE(library.api(), nullptr) << library.error().toStdString();
    // The failure of the first name must not linger once a later one has loaded.
    EXPECT_TRUE(library.error().isEmpty());

    MpvPlayer player(library, headless());
    EXPECT_NE(player.handle(), nullptr);
    EXPECT_EQ(player.mpv(), library.api());
}

TEST(MpvLibraryTest, ConcurrentCallersShareOneLoad) {
    MpvLibrary library;
    std::vector<const MpvApi*> seen(4, nullptr);
    {
        // The jthread destructors join at the end of this block, so the slots are filled before
        // they are read below. `seen` never changes size and each thread writes its own slot, so
        // the references stay valid and no lock is needed.
        std::vector<std::jthread> callers;
        for (auto& slot : seen) {
            callers.emplace_back([&library, &slot] {
                library.startLoading();
                slot = library.api();
            });
        }
    }
    ASSERT_NE(seen.front(), nullptr) << library.error().toStdString();
    for (const MpvApi* api : seen)
        EXPECT_EQ(api, seen.front());
    EXPECT_EQ(library.api(), seen.front());
}

} // namespace
} // namespace merova
