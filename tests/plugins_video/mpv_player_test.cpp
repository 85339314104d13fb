/*
 * Plays short HLS streams from a local test server through MpvPlayer and checks what the player
 * reports. The stream tests open a URL, run the event loop until the picture size has arrived,
 * then act on the player and wait for its getters or signals to follow, because a command reaches
 * libmpv first and its effect comes back later as a report. The server is shared by the tests of a
 * suite; the setting, count and library tests play nothing. Each player made here uses null
 * outputs, so neither a screen nor a sound device is needed.
 */
#include "support/hls_server.h"

#include "plugins/registration.h"
#include "plugins/video_player/mpv_player.h"
#include "plugins/video_player/mpv_video_player_library.h"
#include "support/wait.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace merova {
namespace {

constexpr int kWaitMs = 15000;

MpvPlayer::Outputs headless() {
    return {QStringLiteral("null"), QStringLiteral("null")};
}

// Asks libmpv itself, past the values MpvPlayer keeps from its reports. NaN is the starting value
// because it equals nothing, so a read that leaves it untouched can never satisfy a comparison.
double coreDouble(const MpvPlayer& player, const char* name) {
    double value = std::numeric_limits<double>::quiet_NaN();
    player.mpv()->getProperty(player.handle(), name, MPV_FORMAT_DOUBLE, &value);
    return value;
}

bool spied(const QSignalSpy& spy, const QVariantList& arguments) {
    return spy.contains(arguments);
}

class MpvPlayerTest : public test::ServedStreamTest {
protected:
    // Hides the base fixture's function of the same name, which is static and not virtual, so that
    // one has to be called by hand. GoogleTest runs this once per suite, and MpvPlayerFailureTest
    // inherits it for its own.
    static void SetUpTestSuite() {
        ServedStreamTest::SetUpTestSuite();
        // This playlist is well formed but names two segments that are not written here, so it
        // loads and only the segment downloads fail. If it cannot be written the server is
        // dropped, and the second block then skips itself through the same null check.
        if (s_server &&
            !s_server->writeFile("gone.m3u8", "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n"
                                              "#EXTINF:1.0,\ngone000.ts\n#EXTINF:1.0,\ngone001.ts\n"
                                              "#EXT-X-ENDLIST\n")) {
            s_server.reset();
            s_error = QStringLiteral("cannot write the playlist of missing segments");
        }
        // The same segments as a live stream: no end tag, so the player keeps waiting for more.
        if (s_server &&
            !s_server->writeFile("live.m3u8", "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n"
                                              "#EXT-X-MEDIA-SEQUENCE:0\n"
                                              "#EXTINF:1.0,\nsegment000.ts\n#EXTINF:1.0,\nsegment001.ts\n"
                                              "#EXTINF:1.0,\nsegment002.ts\n#EXTINF:1.0,\nsegment003.ts\n")) {
            s_server.reset();
            s_error = QStringLiteral("cannot write the live playlist");
        }
    }

    // Opens the test stream (or `url`) and waits until it plays with known video size.
    void openAndWaitForPicture(MpvPlayer& player, const QString& url = {}) {
        // Both spies exist before open(), so no report can slip past them, and being local they
        // see nothing of an earlier open on the same player.
        QSignalSpy playing(&player, &VideoPlayer::playingChanged);
        QSignalSpy params(&player, &VideoPlayer::videoParamsChanged);
        player.open(url.isEmpty() ? s_server->playlistUrl() : url);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return spied(params, {test::HlsServer::kWidth, test::HlsServer::kHeight});
            },
            kWaitMs));
        ASSERT_TRUE(spied(playing, {true}));
        ASSERT_TRUE(player.isPlaying());
    }
};

TEST_F(MpvPlayerTest, PlaysHlsAndReportsPlayingAndVideoSize) {
    MpvPlayer player(headless());
    QSignalSpy errors(&player, &VideoPlayer::errorOccurred);
    openAndWaitForPicture(player);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.position() > 0.2; }, kWaitMs)) << player.position();

    // The rate is what the core reports, not what was asked: it changes with the report.
    QSignalSpy rates(&player, &VideoPlayer::rateChanged);
    player.setRate(2.0);
    EXPECT_DOUBLE_EQ(player.rate(), 1.0);
    ASSERT_TRUE(test::waitUntil([&] { return spied(rates, {2.0}); }, kWaitMs));
    EXPECT_DOUBLE_EQ(player.rate(), 2.0);
    EXPECT_EQ(coreDouble(player, "speed"), 2.0);
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0).value(0).toString().toStdString();
}

TEST_F(MpvPlayerTest, UserPauseIsNotTheEndButTheEndOfTheStreamIs) {
    MpvPlayer player(headless());
    openAndWaitForPicture(player);
    QSignalSpy playing(&player, &VideoPlayer::playingChanged);
    QSignalSpy ended(&player, &VideoPlayer::endReached);

    QSignalSpy paused(&player, &VideoPlayer::pausedChanged);

    player.pause();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spied(playing, {false}); }, kWaitMs));
    EXPECT_FALSE(player.isPlaying());
    ASSERT_TRUE(test::waitUntil([&] { return player.isPaused(); }, kWaitMs));
    EXPECT_EQ(paused.first(), QVariantList{true});
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.isPlaying(); }, kWaitMs));
    EXPECT_FALSE(player.isPaused());
    EXPECT_TRUE(ended.isEmpty());
    // The user pause above left a true report in this spy; it has to go before the check that the
    // end of the stream adds none.
    paused.clear();

    // keep-open pauses at the end; that pause must read as the end, not as a user pause.
    player.setRate(8.0);
    ASSERT_TRUE(ended.wait(kWaitMs));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(playing.last(), QVariantList{false});
    EXPECT_EQ(ended.size(), 1);
    EXPECT_FALSE(player.isPaused());
    EXPECT_FALSE(spied(paused, {true}));
}

TEST_F(MpvPlayerTest, AFrameStepMovesOneFrameAndStaysPaused) {
    MpvPlayer player(headless());
    openAndWaitForPicture(player);
    player.pause();
    ASSERT_TRUE(test::waitUntil([&] { return player.isPaused(); }, kWaitMs));
    QSignalSpy positions(&player, &VideoPlayer::positionChanged);
    const double before = player.position();

    player.stepFrame(true);
    // The stream runs at 25 frames a second, so one step is 0.04 s. The limit of 0.5 s below is
    // loose enough for that and still catches a longer run of playback.
    ASSERT_TRUE(test::waitUntil([&] { return player.position() > before; }, kWaitMs)) << player.position();
    // One frame of the test stream, not a stretch of playback.
    EXPECT_LT(player.position() - before, 0.5);
    EXPECT_TRUE(player.isPaused());
    EXPECT_FALSE(player.isPlaying());
}

// A screen subscribes once and relies on the reports of every later open.
TEST_F(MpvPlayerTest, EachOpenReportsPlayingAndVideoSizeAgain) {
    MpvPlayer player(headless());
    openAndWaitForPicture(player);
    openAndWaitForPicture(player);
    player.pause();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player.isPlaying(); }, kWaitMs));
    // open() starts playback by itself, even after a pause.
    openAndWaitForPicture(player);
}

TEST_F(MpvPlayerTest, RecordedStreamIsSeekableAndASeekMovesThePosition) {
    MpvPlayer player(headless());
    QSignalSpy seekable(&player, &VideoPlayer::seekableChanged);
    QSignalSpy durations(&player, &VideoPlayer::durationChanged);
    openAndWaitForPicture(player);
    ASSERT_TRUE(test::waitUntil([&] { return player.isSeekable(); }, kWaitMs));
    EXPECT_EQ(seekable.last(), QVariantList{true});
    EXPECT_NEAR(player.duration(), 4.0, 0.5);
    ASSERT_FALSE(durations.isEmpty());
    EXPECT_DOUBLE_EQ(durations.last().first().toDouble(), player.duration());

    player.pause();
    ASSERT_TRUE(test::waitUntil([&] { return !player.isPlaying(); }, kWaitMs));
    QSignalSpy positions(&player, &VideoPlayer::positionChanged);
    const double before = player.position();
    // Starting below 2.0, the position cannot already lie within 0.1 of 2.5, so the wait after the
    // seek only ends once the position has really moved.
    ASSERT_LT(before, 2.0);
    player.seek(2.5);
    ASSERT_TRUE(test::waitUntil([&] { return std::abs(player.position() - 2.5) < 0.1; }, kWaitMs))
        << player.position();
    ASSERT_FALSE(positions.isEmpty());
    EXPECT_DOUBLE_EQ(positions.last().first().toDouble(), player.position());

    // Past the end the seek stops at the last moment instead of failing.
    player.seek(1000.0);
    EXPECT_TRUE(test::waitUntil([&] { return player.position() > 3.5; }, kWaitMs)) << player.position();
    EXPECT_LE(player.position(), player.duration() + 0.01);
}

TEST_F(MpvPlayerTest, LiveStreamIsNotSeekable) {
    MpvPlayer player(headless());
    QSignalSpy seekable(&player, &VideoPlayer::seekableChanged);
    openAndWaitForPicture(player, s_server->url("/live.m3u8"));
    // Let the position advance: by then libmpv has settled what it knows of the stream.
    const double start = player.position();
    ASSERT_TRUE(test::waitUntil([&] { return player.position() > start + 0.3; }, kWaitMs));
    EXPECT_FALSE(player.isSeekable());
    EXPECT_FALSE(spied(seekable, {true}));

    // A seek is ignored: the position goes on from where it was.
    const double before = player.position();
    player.seek(before + 30.0);
    QTest::qWait(300);
    EXPECT_LT(player.position(), before + 5.0);
}

// The URL is a function, not a string, because the parameters are built when the tests are
// registered, before a server is running and its port is known. The test body calls it with the
// live server.
struct FailedOpen {
    const char* name;
    QString (*url)(const test::HlsServer&);
};

class MpvPlayerFailureTest : public MpvPlayerTest, public ::testing::WithParamInterface<FailedOpen> {};

// Listening without naming a port makes the system pick a free one. Closing the server straight
// after leaves a port on which nothing listens, so a connection to it is refused.
QString closedPortUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/stream.m3u8").arg(port);
}

TEST_P(MpvPlayerFailureTest, ReportsAnErrorAndNeverPlays) {
    MpvPlayer player(headless());
    QSignalSpy playing(&player, &VideoPlayer::playingChanged);
    QSignalSpy errors(&player, &VideoPlayer::errorOccurred);
    player.open(GetParam().url(*s_server));
    ASSERT_TRUE(errors.wait(kWaitMs));
    EXPECT_FALSE(errors.first().first().toString().isEmpty());
    EXPECT_FALSE(player.isPlaying());
    // Covers the whole time up to the error: a stream whose playlist loads but whose segments are
    // missing must not report playing even briefly.
    EXPECT_FALSE(spied(playing, {true}));

    // The player stays usable after a failure.
    openAndWaitForPicture(player);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, MpvPlayerFailureTest,
    ::testing::Values(FailedOpen{"MissingPlaylist",
                                 [](const test::HlsServer& s) { return s.url("/missing.m3u8"); }},
                      FailedOpen{"RefusedConnection", [](const test::HlsServer&) { return closedPortUrl(); }},
                      FailedOpen{"PlaylistOfMissingSegments",
                                 [](const test::HlsServer& s) { return s.url("/gone.m3u8"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the settings table: apply passes value to the player, and property must then read
// expected in the core. The two numbers differ where the player limits or ignores the value.
struct CoreSetting {
    const char* name;
    const char* property;
    void (*apply)(MpvPlayer&, double);
    double value;
    double expected;
};

class MpvPlayerSettingTest : public ::testing::TestWithParam<CoreSetting> {};

void applyRate(MpvPlayer& player, double value) {
    player.setRate(value);
}
void applyVolume(MpvPlayer& player, double value) {
    player.setVolume(value);
}

TEST_P(MpvPlayerSettingTest, ReachesTheCoreWithinItsRange) {
    const CoreSetting& setting = GetParam();
    MpvPlayer player(headless());
    ASSERT_NE(player.handle(), nullptr);
    // A known starting point that differs from every expected value.
    setting.apply(player, 3.0);
    // Where the value is to be ignored, the 3.0 set just before is also the expected result: after
    // setRate(-2.0) the speed must still read 3.0.
    setting.apply(player, setting.value);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return coreDouble(player, setting.property) == setting.expected; }, kWaitMs))
        << setting.property << " = " << coreDouble(player, setting.property);
    // Both are read back from the core's reports, which land after the core took the value.
    const auto reported = [&] {
        // A property other than speed is read as the volume, so a row for a third setting needs a
        // branch of its own here.
        return std::strcmp(setting.property, "speed") == 0 ? player.rate() : player.volume();
    };
    EXPECT_TRUE(test::waitUntil([&] { return reported() == setting.expected; }, kWaitMs)) << reported();
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Volume is held to 0 to 100, so 150 becomes 100 and -5 becomes 0. Rate is cut only at the top,
// 1000 to 100; zero, negative, infinite and NaN rates are dropped and the earlier one stays.
INSTANTIATE_TEST_SUITE_P(
    Settings, MpvPlayerSettingTest,
    ::testing::Values(CoreSetting{"Rate8", "speed", applyRate, 8.0, 8.0},
                      CoreSetting{"RateHalf", "speed", applyRate, 0.5, 0.5},
                      CoreSetting{"RateAboveRange", "speed", applyRate, 1000.0, 100.0},
                      CoreSetting{"RateZeroIgnored", "speed", applyRate, 0.0, 3.0},
                      CoreSetting{"RateNegativeIgnored", "speed", applyRate, -2.0, 3.0},
                      CoreSetting{"RateNaNIgnored", "speed", applyRate, kNaN, 3.0},
                      CoreSetting{"RateInfinityIgnored", "speed", applyRate, kInfinity, 3.0},
                      CoreSetting{"VolumeFull", "volume", applyVolume, 100.0, 100.0},
                      CoreSetting{"VolumeAboveRange", "volume", applyVolume, 150.0, 100.0},
                      CoreSetting{"VolumeBelowRange", "volume", applyVolume, -5.0, 0.0},
                      CoreSetting{"VolumeNaNIgnored", "volume", applyVolume, kNaN, 3.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MpvPlayerTest, DisposeReleasesOnceAndSilencesThePlayer) {
    auto player = std::make_unique<MpvPlayer>(headless());
    openAndWaitForPicture(*player);
    QSignalSpy releasing(player.get(), &MpvPlayer::aboutToRelease);
    QSignalSpy playing(player.get(), &VideoPlayer::playingChanged);
    QSignalSpy errors(player.get(), &VideoPlayer::errorOccurred);

    // The second call must do nothing, so aboutToRelease is counted once here, and still once
    // after the destructor has run at the end.
    player->dispose();
    player->dispose();
    EXPECT_EQ(releasing.size(), 1);
    EXPECT_EQ(player->handle(), nullptr);
    EXPECT_FALSE(player->isPlaying());

    // With the handle gone these calls must be ignored. The 300 ms of event loop that follow give
    // a late or queued signal time to show up.
    player->open(s_server->playlistUrl());
    player->play();
    player->pause();
    player->setRate(4.0);
    player->setVolume(50.0);
    QTest::qWait(300);
    EXPECT_TRUE(playing.isEmpty());
    EXPECT_TRUE(errors.isEmpty());

    player.reset();
    EXPECT_EQ(releasing.size(), 1);
}

TEST_F(MpvPlayerTest, DestroyingAPlayingPlayerReleasesIt) {
    auto player = std::make_unique<MpvPlayer>(headless());
    openAndWaitForPicture(*player);
    QSignalSpy releasing(player.get(), &MpvPlayer::aboutToRelease);
    player.reset();
    EXPECT_EQ(releasing.size(), 1);
}

TEST_F(MpvPlayerTest, ReportsMayDisposeThePlayer) {
    MpvPlayer player(headless());
    // The slot disposes the player from inside its own signal, so the code that emits it must cope
    // with a null handle when control returns to it.
    QObject::connect(&player, &VideoPlayer::videoParamsChanged, &player, [&player] { player.dispose(); });
    player.open(s_server->playlistUrl());
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.handle() == nullptr; }, kWaitMs));
}

// The count of live players that long runs read from the log: each player made and destroyed,
// disposed or not, prints the new count.
QStringList s_countLines;

// Qt takes a plain function as message handler, with nothing captured, hence the static list.
// Messages of other categories are dropped while it is installed.
void keepCountLine(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (qstrcmp(context.category, "merova.video.players") == 0)
        s_countLines.append(message);
}

TEST(LivePlayerCountTest, MakingAndDestroyingPlayersPrintsTheCount) {
    QLoggingCategory::setFilterRules(QStringLiteral("merova.video.players.debug=true"));
    s_countLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepCountLine);
    {
        // Making first and second prints 1 and 2. dispose() prints nothing; only the reset brings
        // the count to 1. The third player makes it 2 again, and the end of the block destroys
        // third and then first, giving 1 and 0 while the handler is still installed.
        MpvPlayer first(headless());
        auto second = std::make_unique<MpvPlayer>(headless());
        second->dispose();
        second.reset();
        MpvPlayer third(headless());
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(s_countLines, QStringList({"players alive: 1", "players alive: 2", "players alive: 1",
                                         "players alive: 2", "players alive: 1", "players alive: 0"}));
}

TEST(MpvVideoPlayerLibraryTest, InitialisationRestoresTheCNumericLocale) {
    // This locale has another name than C, so the comparison by name below can tell whether it was
    // replaced. The assertion stops the test where the system lacks the locale.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C.UTF-8"), nullptr);
    MpvVideoPlayerLibrary library(headless());
    library.ensureInitialized();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

    // Changed again after initialisation, as other code in the process could do. libmpv refuses to
    // create a handle unless LC_NUMERIC is C, so a valid handle shows that createPlayer() deals
    // with this by itself.
    std::setlocale(LC_NUMERIC, "C.UTF-8");
    const std::unique_ptr<VideoPlayer> player = library.createPlayer();
    auto* mpvPlayer = qobject_cast<MpvPlayer*>(player.get());
    ASSERT_NE(mpvPlayer, nullptr);
    EXPECT_NE(mpvPlayer->handle(), nullptr);
}

TEST(MpvVideoPlayerLibraryTest, RegistersUnderTheVideoPlayerName) {
    PluginRegistrar registrar;
    registerVideoPlayerPlugin(registrar);
    // qobject_cast passes a null pointer through, so a missing plug-in and one of the wrong type
    // both fail here.
    EXPECT_NE(qobject_cast<VideoPlayerLibrary*>(registrar.plugin(kVideoPlayerPlugin)), nullptr);
}

} // namespace
} // namespace merova
