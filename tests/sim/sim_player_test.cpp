// The client's video player plug-in (headless libmpv) plays what merova-sim serves: the live
// playlist and a DVR playlist of a recorded moment.

#include "sim_process.h"

#include "plugins/video_player/mpv_player.h"
#include "plugins/video_player/mpv_video_player_library.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace merova {
namespace {

// Upper bound for a single wait, in milliseconds. qWaitFor returns as soon as its condition holds,
// so only a failing run spends the full time, up to three times per URL.
constexpr int kWaitMs = 20000;

// The live URL and the last recorded moment of a recording camera.
struct Camera {
    QString liveUrl;
    qint64 lastRecorded = 0;
};

// Needs a started service. Gives nothing when the login, either request or either status fails, so
// the test stops before it builds a player.
std::optional<Camera> recordingCamera(test::SimProcess& sim) {
    const auto client = sim.client();
    const auto token = test::loginDemo(*client);
    if (!token)
        return std::nullopt;
    const auto details = client->Get("/api/v1/Stream/cam-entrance", test::bearer(*token));
    const auto total = client->Get("/api/v1/Stream/GetRecordedDvrInfo/cam-entrance", test::bearer(*token));
    if (!details || !total || details->status != 200 || total->status != 200)
        return std::nullopt;
    const auto camera = nlohmann::json::parse(details->body);
    const auto span = nlohmann::json::parse(total->body);
    return Camera{QString::fromStdString(camera["model"]["liveStream"]["streamUrl"].get<std::string>()),
                  span["model"]["to"].get<qint64>()};
}

TEST(SimPlayer, PlaysTheLivePlaylistAndADvrPlaylist) {
    test::SimProcess sim;
    ASSERT_TRUE(sim.start()) << sim.stderrText().toStdString();
    const auto camera = recordingCamera(sim);
    ASSERT_TRUE(camera);

    MpvVideoPlayerLibrary library;
    library.ensureInitialized();
    MpvPlayer player(MpvPlayer::Outputs{QStringLiteral("null"), QStringLiteral("null")});
    // The spies are attached before the first open, so no early signal is missed.
    QSignalSpy params(&player, &VideoPlayer::videoParamsChanged);
    QSignalSpy playing(&player, &VideoPlayer::playingChanged);
    QSignalSpy errors(&player, &VideoPlayer::errorOccurred);

    // The live URL is copied because replace edits in place. The recorded stream's name is the
    // live one with a start and "-3600" added: a last moment of 1700000000 gives
    // "-1699999700-3600.m3u8".
    const QString dvrUrl = QString(camera->liveUrl)
                               .replace(QStringLiteral(".m3u8"),
                                        QStringLiteral("-%1-3600.m3u8").arg(camera->lastRecorded - 300));
    for (const QString& url : {camera->liveUrl, dvrUrl}) {
        // Without this, the size reported for the live stream would satisfy the wait for the DVR
        // stream too.
        params.clear();
        player.open(url);
        player.play();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return params.contains(QVariantList{640, 360});
            },
            kWaitMs))
            << url.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return player.isPlaying(); }, kWaitMs)) << url.toStdString();
        // A position past 0.5 shows that playback moves on, which the playing flag alone does not
        // prove.
        EXPECT_TRUE(QTest::qWaitFor([&] { return player.position() > 0.5; }, kWaitMs)) << url.toStdString();
    }
    EXPECT_TRUE(playing.contains(QVariantList{true}));
    // This spy is not cleared between the URLs, so an error from either one fails here.
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0).value(0).toString().toStdString();
    player.dispose();
}

} // namespace
} // namespace merova
