// The camera view's state without widgets: a recording test player and a camera service on
// 127.0.0.1 that also serves the playlists the recorded playback probes.

#include "state_test_support.h"

#include "helpers/stream_helper.h"
#include "languages/languages.h"
#include "state/app_context.h"
#include "state/camera_view/camera_detail_page_state.h"
#include "state/command_dialogs.h"
#include "state/live_reconnect.h"
#include "state/shortcut_catalog.h"
#include "state/shortcut_registry.h"

#include "support/await_task.h"
#include "support/fake_video_player.h"
#include "support/held_answer.h"
#include "support/manual_timers.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <type_traits>

namespace merova {
namespace {

using namespace std::chrono_literals;
using test::CannedAnswer;

// The cases of a parameterised test print as their names.
template <typename Case>
requires std::is_same_v<decltype(Case::name), const char*> std::ostream& operator<<(std::ostream& out,
                                                                                    const Case& c) {
    // GoogleTest prints a parameter through this operator. The constraint admits only types with a
    // `name` member of exactly type const char*, so other types keep their own printing.
    return out << c.name;
}

// The routes below spell this id out again, so a new value here has to be carried into each of
// them.
const std::string kCamera = "cam-1";
// Every view's clock, unless a test sets its own: the views open on this day, whatever the day of
// the run.
const QDateTime kViewOpened(QDate(2026, 12, 15), QTime(12, 0));
// The test server looks answers up by method and path, without the query. A handler that needs the
// day of a ranges request reads it from the dateFrom parameter.
const std::string kStreamRoute = "GET /api/v1/Stream/cam-1";
const std::string kTotalRoute = "GET /api/v1/Stream/GetRecordedDvrInfo/cam-1";
const std::string kRangesRoute = "GET /api/v1/Stream/RecordedDvrRanges/cam-1";
const std::string kMonitoringRoute = "GET /api/v1/Stream/StreamMonitoringInfo/cam-1";
const std::string kClipsRoute = "GET /api/v1/Stream/DownloadRequest/cam-1";
const std::string kLivePath = "/hls/cam-1/live.m3u8";

// Wraps a body as a canned answer. The status stays 200 unless given, because a refusal by the
// service is a 200 whose `success` is false.
CannedAnswer json(const nlohmann::json& body, int status = 200) {
    return {status, body.dump()};
}

// A camera answer as the service sends it. Status 1 makes the broadcast count as active and 5 does
// not, and `recording` sets the recording flag by its own field.
nlohmann::json cameraRecord(const std::string& liveUrl, int streamStatus = 1, bool recording = false) {
    return {{"success", true},
            {"model",
             {{"id", kCamera},
              {"name", "Gate"},
              {"liveStream",
               {{"streamUrl", liveUrl},
                {"displayName", "Gate"},
                {"videoCodec", "H264"},
                {"streamStatus", streamStatus},
                {"isRecording", recording}}}}}};
}

// Without a value `from` is left out of the model, which is not the same as 0. LoadingOrderTest
// expects the day's ranges to be asked for when it is absent and not when it is 0.
nlohmann::json totalRange(std::optional<qint64> from, qint64 to = 1765000000) {
    nlohmann::json model = {{"to", to}};
    if (from)
        model["from"] = *from;
    return {{"success", true}, {"model", model}};
}

// A successful answer with no ranges in it. A timeline is still made from it, so tests can wait
// for one without describing a recording.
const nlohmann::json kRanges = {{"success", true},
                                {"model", {{"date", "15122026"}, {"ranges", nlohmann::json::array()}}}};
const nlohmann::json kMonitoring = {
    {"success", true}, {"model", {{"name", "cam-1"}, {"bytesIn", 512}, {"totalConnections", 3}}}};
const nlohmann::json kClips = {{"success", true}, {"model", nlohmann::json::array()}};
// Refused by the service although the HTTP call succeeded. The tests treat this apart from a 500,
// which brings no usable record at all.
const nlohmann::json kRefused = {{"success", false}};

// Answers the state's questions as a user would; notes every dialog.
class ScriptedDialogs final : public CommandDialogs {
public:
    // Answers without suspending, so a question raised by a player's signal is already noted when
    // the emit returns. RecordedErrorTest reads `shown` directly after it.
    QCoro::Task<bool> confirm(QString title, QString message, QString cancelText,
                              QString confirmText) override {
        // Written as "confirm Title: Message [Cancel|Confirm]". The expected texts of the command
        // rows follow this form, so a change here changes them all.
        shown << QStringLiteral("confirm %1: %2 [%3|%4]").arg(title, message, cancelText, confirmText);
        co_return confirmAnswer;
    }
    void inform(QString title, QString message, QString buttonText) override {
        shown << QStringLiteral("inform %1: %2 [%3]").arg(title, message, buttonText);
    }

    // Read at the moment of the question, so a test may change it between two questions.
    bool confirmAnswer = true;
    QStringList shown;
};

// Serves a good answer on each route of the loading sequence, and a test replaces single routes
// before it makes its state. The state owns the player, while the fixture keeps a plain pointer
// for sending signals and a shared record of calls for the checks.
class CameraDetailStateTest : public test::StateTest {
protected:
    void SetUp() override {
        test::StateTest::SetUp();
        // Built from the running server's origin, so the recorded playlists derived from the live
        // URL reach the same server and its request counts.
        m_liveUrl = (m_server.origin() + QString::fromStdString(kLivePath)).toStdString();
        m_server.answer(kStreamRoute, json(cameraRecord(m_liveUrl)));
        m_server.answer(kTotalRoute, json(totalRange(1764900000)));
        m_server.answer(kRangesRoute, json(kRanges));
        m_server.answer(kMonitoringRoute, json(kMonitoring));
        m_server.answer(kClipsRoute, json(kClips));
    }

    std::unique_ptr<CameraDetailPageState> makeState(QString id = QString::fromStdString(kCamera),
                                                     CameraViewTimings timings = {}) {
        // Pointer and call record are taken before the player moves into the state. The record is
        // shared and outlives the player, so `disposed` and `destroyed` can be read after the view
        // closed.
        auto player = std::make_unique<test::FakeVideoPlayer>();
        m_player = player.get();
        m_calls = player->calls();
        // Only a missing clock is filled in. A test that passes its own, such as the one across
        // midnight, keeps it.
        if (!timings.now)
            timings.now = [] { return kViewOpened; };
        auto state = std::make_unique<CameraDetailPageState>(std::move(id), std::move(player), m_dialogs,
                                                             connectivity(), timings);
        // This becomes null when the state is destroyed. A second makeState() turns it, m_player
        // and m_calls over to the new view, even if the first one still lives.
        m_state = state.get();
        return state;
    }

    // A state that has loaded the camera and started the live stream.
    std::unique_ptr<CameraDetailPageState> loadedState(CameraViewTimings timings = {}) {
        // Awaiting the sequence is not enough for the player, so the first play is awaited too.
        // Tests count from here: one stream opened and one play.
        auto state = makeState(QString::fromStdString(kCamera), timings);
        state->start();
        EXPECT_TRUE(test::awaitTask(state->runLoadingSequence()));
        MEROVA_TRY_COMPARE(m_calls->plays, 1, 5000);
        return state;
    }

    // The order matters. The state takes up playing only when video parameters follow a playing
    // report, so the two signals the other way round would leave it not playing.
    void reportPlaying(bool playing, int width = 1920, int height = 1080) {
        emit m_player->playingChanged(playing);
        emit m_player->videoParamsChanged(width, height);
    }

    // The URL comes from StreamHelper itself, so the tests check which moment is opened and not
    // how such a URL is spelled.
    QString dvrUrlFor(const QDateTime& moment) const {
        return StreamHelper::generateDvrPlaybackUrl(QString::fromStdString(m_liveUrl),
                                                    StreamHelper::dvrStartOf(moment));
    }
    // Keeps only the path of the URL, the form under which the test server files its answers.
    std::string dvrRouteFor(const QDateTime& moment) const {
        return "GET " + QUrl(dvrUrlFor(moment)).path().toStdString();
    }

    static const CameraViewSession& view() { return AppContext::instance().cameraView(); }

    std::string m_liveUrl;
    ScriptedDialogs m_dialogs;
    // Valid only while the player lives. After a state is reset, tests read m_calls or hold a
    // QPointer of their own.
    test::FakeVideoPlayer* m_player = nullptr;
    std::shared_ptr<test::FakeVideoPlayer::Calls> m_calls;
    // The state made last.
    QPointer<CameraDetailPageState> m_state;
};

TEST_F(CameraDetailStateTest, EmptyIdClosesAtOnceWithoutRequestOrRefresh) {
    // The first timing is the pause between monitoring refreshes. At 50 ms, a refresh started by
    // mistake would show up several times within the 200 ms waited below.
    auto state = makeState(QString(), {50ms});
    QSignalSpy closing(state.get(), &CameraDetailPageState::closeRequested);
    state->start();
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(state->monitoringRefreshRuns());
    test::waitUntil([] { return false; }, 200);
    EXPECT_TRUE(m_server.requests().empty());
}

// The view session and the timeline session belong to the application context, not to one view.
// What an earlier view left there would show in the next one unless start() resets it.
TEST_F(CameraDetailStateTest, OpeningResetsWhatTheLastViewLeft) {
    auto& left = AppContext::instance().cameraView();
    left.isInfoPanelOpen = true;
    left.videoResolution = "640x480";
    left.monitoringInfo = StreamMonitoringInfoModel{};
    AppContext::instance().timeline().playbackSpeed = 8;
    // The values are set before start(), which is the step that has to clear them.
    auto state = makeState();
    state->start();
    EXPECT_TRUE(state->isLiveMode());
    EXPECT_EQ(state->playbackSpeed(), 1.0);
    EXPECT_EQ(AppContext::instance().timeline().playbackSpeed, 1.0) << "the marker would run at 8x";
    EXPECT_FALSE(view().isInfoPanelOpen);
    EXPECT_EQ(view().videoResolution, "-");
    EXPECT_FALSE(view().monitoringInfo);
    // The clip creator begins at midnight of the day the view opened, not at the time of opening.
    EXPECT_EQ(state->clipDate(), QDateTime(kViewOpened.date(), QTime(0, 0)));
}

TEST_F(CameraDetailStateTest, LoadingSequenceAsksInOrderAndStartsTheLiveStream) {
    auto state = loadedState();
    // Clips and ranges are not awaited by the sequence, so both requests have to be in before the
    // log is compared.
    MEROVA_TRY_COMPARE(m_server.requests(kClipsRoute).size(), std::size_t(1), 5000);
    MEROVA_TRY_COMPARE(m_server.requests(kRangesRoute).size(), std::size_t(1), 5000);
    const QStringList log = m_server.log();
    // The camera and the total range are awaited one after the other and have fixed places. The
    // ranges request runs beside the rest, so monitoring and clips are compared only with each
    // other.
    EXPECT_EQ(log.indexOf("GET /api/v1/Stream/cam-1"), 0);
    EXPECT_EQ(log.indexOf("GET /api/v1/Stream/GetRecordedDvrInfo/cam-1"), 1);
    EXPECT_LT(log.indexOf("GET /api/v1/Stream/StreamMonitoringInfo/cam-1"),
              log.indexOf("GET /api/v1/Stream/DownloadRequest/cam-1"));
    // Exactly one stream was opened, the live URL from the camera record.
    EXPECT_EQ(m_calls->opened, QStringList{QString::fromStdString(m_liveUrl)});
    EXPECT_EQ(m_calls->volumes, QList<double>{100});
    EXPECT_TRUE(view().streamResponse && view().dvrTotalRange && view().monitoringInfo);
    MEROVA_TRY_VERIFY(view().clipList && view().dvrDailyResponse, 5000);
    EXPECT_TRUE(view().isBroadcastActive);
    EXPECT_FALSE(view().isRecordingActive);
    // The key counts the timelines made, so 1 means that the ranges arrived and built the first
    // one.
    EXPECT_EQ(state->timelineKey(), 1u);
    EXPECT_TRUE(state->recordingWindowUsable());
}

// The view opens in the last second of the year and loads in the first of the next: the day on
// display, its ranges and its timeline stay one day.
TEST_F(CameraDetailStateTest, ALoadThatRunsPastMidnightAsksForTheRangesOfTheDayOnDisplay) {
    const QDateTime lastSecond(QDate(2026, 12, 31), QTime(23, 59, 59));
    // The clock function may be copied along with the timings. Through the shared pointer all
    // copies count their reads together.
    auto clockReads = std::make_shared<int>(0);
    CameraViewTimings timings;
    // The first read gives 23:59:59 on 31 December, and each later one gives 00:00:01 on 1
    // January.
    timings.now = [lastSecond, clockReads] { return lastSecond.addSecs((*clockReads)++ ? 2 : 0); };
    auto askedDay = std::make_shared<std::string>();
    auto mutex = std::make_shared<std::mutex>();
    m_server.on(kRangesRoute, [askedDay, mutex](const httplib::Request& request) {
        // The handler runs on a thread of the test server, so the string needs the lock here and
        // where the test reads it.
        const std::lock_guard lock(*mutex);
        *askedDay = request.get_param_value("dateFrom");
        return json(kRanges);
    });

    auto state = loadedState(timings);

    MEROVA_TRY_VERIFY(state->timeline(), 5000);
    // The selected day keeps the time of the first clock read, while the timeline works with
    // midnight of that day.
    EXPECT_EQ(state->selectedDvrDay(), lastSecond);
    EXPECT_EQ(state->timeline()->selectedDay(), QDateTime(lastSecond.date(), QTime(0, 0)));
    const std::lock_guard lock(*mutex);
    // A request that read the clock again would ask for "01012027" instead.
    EXPECT_EQ(*askedDay, "31122026");
}

// One changed answer and what may still happen after it. An empty `answer` leaves the fixture's
// good answers in place.
struct LoadingCase {
    const char* name;
    std::string route; // the route whose answer the case changes
    std::optional<CannedAnswer> answer;
    std::vector<std::string> expectedRoutes; // every route asked, in any order
    bool playerOpened;
};

class LoadingOrderTest : public CameraDetailStateTest, public ::testing::WithParamInterface<LoadingCase> {};

// The camera record is the base of everything: without a live URL nothing else is asked and no
// stream opens. A missing total range costs only the day's ranges, and missing monitoring figures
// cost no other step.
TEST_P(LoadingOrderTest, EachStepFailingStopsOnlyWhatDependsOnIt) {
    const LoadingCase& c = GetParam();
    if (c.answer)
        m_server.answer(c.route, *c.answer);
    auto state = makeState();
    state->start();
    ASSERT_TRUE(test::awaitTask(state->runLoadingSequence()));
    QStringList expected;
    for (const auto& route : c.expectedRoutes)
        expected << QString::fromStdString(route);
    expected.sort();
    // Both lists are sorted because requests that are not awaited may arrive in either order. The
    // order itself is checked in LoadingSequenceAsksInOrderAndStartsTheLiveStream.
    const auto asked = [this] {
        QStringList log = m_server.log();
        log.sort();
        return log;
    };
    // The loads that are not awaited go out after the sequence; then none more comes.
    MEROVA_TRY_VERIFY(asked() == expected, 5000);
    // The list may match for a moment and then grow. Another 300 ms gives a request too many the
    // time to arrive and fail the second comparison.
    test::waitUntil([] { return false; }, 300);
    EXPECT_EQ(asked(), expected);
    EXPECT_EQ(!m_calls->opened.isEmpty(), c.playerOpened);
}

// The five routes of a complete load. Their order here has no meaning, since the test sorts before
// it compares.
const std::vector<std::string> kAll = {kStreamRoute, kTotalRoute, kRangesRoute, kMonitoringRoute,
                                       kClipsRoute};

// Note the two rows about `from`: with 0 the ranges are not asked for, and with the field absent
// they are.
INSTANTIATE_TEST_SUITE_P(
    Steps, LoadingOrderTest,
    ::testing::Values(LoadingCase{"all answer", kStreamRoute, std::nullopt, kAll, true},
                      LoadingCase{
                          "camera fails", kStreamRoute, CannedAnswer{500, "{}"}, {kStreamRoute}, false},
                      LoadingCase{"camera refused", kStreamRoute, json(kRefused), {kStreamRoute}, false},
                      LoadingCase{"camera without live URL",
                                  kStreamRoute,
                                  json({{"success", true}, {"model", {{"id", kCamera}}}}),
                                  {kStreamRoute},
                                  false},
                      LoadingCase{"total range fails",
                                  kTotalRoute,
                                  CannedAnswer{500, "{}"},
                                  {kStreamRoute, kTotalRoute, kMonitoringRoute, kClipsRoute},
                                  true},
                      LoadingCase{"total range refused",
                                  kTotalRoute,
                                  json(kRefused),
                                  {kStreamRoute, kTotalRoute, kMonitoringRoute, kClipsRoute},
                                  true},
                      LoadingCase{"from 0",
                                  kTotalRoute,
                                  json(totalRange(0)),
                                  {kStreamRoute, kTotalRoute, kMonitoringRoute, kClipsRoute},
                                  true},
                      LoadingCase{"from absent", kTotalRoute, json(totalRange(std::nullopt)), kAll, true},
                      LoadingCase{"monitoring fails", kMonitoringRoute, CannedAnswer{500, "{}"}, kAll, true},
                      LoadingCase{"monitoring refused", kMonitoringRoute, json(kRefused), kAll, true}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a test name, so "camera without
        // live URL" becomes "camera_without_live_URL". Two names that differ only in other
        // characters would collide.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(CameraDetailStateTest, MissingCameraLeavesOnlyTheMonitoringRefresh) {
    m_server.answer(kStreamRoute, json(kRefused));
    auto state = makeState(QString::fromStdString(kCamera), {100ms});
    state->start();
    ASSERT_TRUE(test::awaitTask(state->runLoadingSequence()));
    // The sequence stops at the refused camera, so these requests come from the repeating refresh.
    // Three of them show that it goes on.
    MEROVA_TRY_VERIFY(m_server.requests(kMonitoringRoute).size() >= 3, 5000);
    // No other route may appear: neither the total range nor the ranges nor the clips.
    for (const QString& route : m_server.log())
        EXPECT_TRUE(route == "GET /api/v1/Stream/cam-1" ||
                    route == "GET /api/v1/Stream/StreamMonitoringInfo/cam-1")
            << route.toStdString();
    EXPECT_FALSE(view().streamResponse);
    EXPECT_TRUE(m_calls->opened.isEmpty());
}

TEST_F(CameraDetailStateTest, RefreshKeepsTheLastFiguresWhenAnAnswerIsRefused) {
    auto state = loadedState({150ms});
    ASSERT_TRUE(view().monitoringInfo);
    m_server.answer(kMonitoringRoute, json(kRefused));
    // Counted after the answer was changed, so both further requests are met with the refusal. The
    // figure of 512 from the first load must survive them.
    const auto asked = m_server.requests(kMonitoringRoute).size();
    MEROVA_TRY_VERIFY(m_server.requests(kMonitoringRoute).size() >= asked + 2, 5000);
    ASSERT_TRUE(view().monitoringInfo);
    EXPECT_EQ(view().monitoringInfo->model->bytesIn, 512);
}

// Each refresh finds the network missing and raises the intent again, and nothing is sent. The
// test server answers normally the whole time, so its empty log is the proof.
TEST_F(CameraDetailStateTest, NoNetworkAsksForTheDialogOnEveryRefresh) {
    m_reachability.reachable = false;
    auto state = makeState(QString::fromStdString(kCamera), {100ms});
    test::IntentLog log(*state);
    state->start();
    ASSERT_TRUE(test::awaitTask(state->runLoadingSequence()));
    MEROVA_TRY_VERIFY(log.entries().count("network missing") >= 3, 5000);
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(CameraDetailStateTest, ClosingMidSequenceStopsEverythingAndStoresNothing) {
    test::HeldAnswer held(json(totalRange(1764900000)));
    // Holding the second answer stops the sequence between two steps, with the live stream already
    // started and the monitoring step still ahead.
    m_server.on(kTotalRoute, held.handler());
    auto state = makeState();
    state->start();
    auto loading = state->runLoadingSequence();
    MEROVA_TRY_VERIFY(held.arrived(), 5000);
    MEROVA_TRY_COMPARE(m_calls->plays, 1, 5000);
    EXPECT_TRUE(state->monitoringRefreshRuns());
    // Closes the view while its coroutine waits for the held answer.
    state.reset();
    // The player is disposed of after the state is gone and not within reset(), so its end has to
    // be awaited.
    MEROVA_TRY_VERIFY(m_calls->disposed && m_calls->destroyed, 5000);
    held.release();
    test::waitUntil([] { return false; }, 300);
    EXPECT_FALSE(view().dvrTotalRange);
    // Monitoring and ranges come after the total range in the sequence. No request for them means
    // that the late answer did not carry the sequence on.
    EXPECT_EQ(m_server.requests(kMonitoringRoute).size(), 0u);
    EXPECT_EQ(m_server.requests(kRangesRoute).size(), 0u);
}

// Days picked one after the other: a late answer for the earlier day does not replace the later
// day's ranges under it.
TEST_F(CameraDetailStateTest, TheLatestDaysRangesStayWhateverAnswersLast) {
    auto state = loadedState();
    // The two answers differ only in streamId, which later tells whose ranges are on display.
    nlohmann::json earlierDay = kRanges;
    earlierDay["model"]["streamId"] = "asked first";
    nlohmann::json laterDay = kRanges;
    laterDay["model"]["streamId"] = "asked second";
    test::HeldAnswer earlier(json(earlierDay));
    m_server.on(kRangesRoute,
                [held = earlier.handler(), later = json(laterDay)](const httplib::Request& request) {
                    // Only the request for 1 December is held back. The other day gets its answer
                    // at once and so overtakes it.
                    return request.get_param_value("dateFrom") == "01122026" ? held(request) : later;
                });
    state->setSelectedDvrDay(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    // The first request must be at the server before the second day is picked, or the two could
    // not cross.
    MEROVA_TRY_VERIFY(earlier.arrived(), 5000);
    // A changed key is the sign that ranges arrived and a new timeline was made, which here can
    // only be the later day's.
    const quint64 keyBefore = state->timelineKey();
    state->setSelectedDvrDay(QDateTime(QDate(2026, 12, 2), QTime(0, 0)));
    MEROVA_TRY_VERIFY(state->timelineKey() != keyBefore, 5000);
    ASSERT_TRUE(view().dvrDailyResponse && view().dvrDailyResponse->model);
    EXPECT_EQ(view().dvrDailyResponse->model->streamId, QStringLiteral("asked second"));
    const quint64 keyAfter = state->timelineKey();

    earlier.release();
    test::waitUntil([] { return false; }, 300);
    EXPECT_EQ(view().dvrDailyResponse->model->streamId, QStringLiteral("asked second"));
    // The late answer must not build a timeline either. An unchanged key shows that it was dropped
    // and not merely overwritten.
    EXPECT_EQ(state->timelineKey(), keyAfter);
}

// A state plays only after a playing report followed by video parameters. Parameters that come
// before the report are ignored altogether, and an error ends playing but keeps the last
// resolution on display.
TEST_F(CameraDetailStateTest, PlayingReportWaitsForTheNextVideoParameters) {
    auto state = loadedState();
    EXPECT_EQ(view().videoResolution, "-");
    emit m_player->videoParamsChanged(640, 480);
    EXPECT_FALSE(m_state->isPlaying());
    EXPECT_EQ(view().videoResolution, "-");
    emit m_player->playingChanged(true);
    EXPECT_FALSE(m_state->isPlaying());
    emit m_player->videoParamsChanged(1920, 1080);
    EXPECT_TRUE(m_state->isPlaying());
    EXPECT_EQ(view().videoResolution, "1920x1080");
    emit m_player->errorOccurred("loading failed");
    EXPECT_FALSE(m_state->isPlaying());
    EXPECT_EQ(view().videoResolution, "1920x1080");
}

// Live reconnect.

class ReconnectTest : public CameraDetailStateTest {
protected:
    void SetUp() override {
        CameraDetailStateTest::SetUp();
        m_moment = QDateTime(QDate(2026, 12, 15), QTime(10, 30, 15));
        // The moment's playlist is served, so tests of this fixture can switch to recorded
        // playback with setSelectedDvrPoint(m_moment).
        m_server.answer(dvrRouteFor(m_moment), {200, "#EXTM3U\n"});
    }

    // Two clocks are at work. The probe of a recorded playlist keeps real but short times, and the
    // reconnect runs on m_timers, which moves only when a test advances it.
    CameraViewTimings timings() const {
        CameraViewTimings timings;
        timings.probeRequestLimit = 500ms;
        timings.probeRetryPause = 50ms;
        timings.reconnectTimers = m_timers;
        return timings;
    }

    std::unique_ptr<CameraDetailPageState> playingLive() {
        auto state = loadedState(timings());
        reportPlaying(true);
        return state;
    }

    // Moves the clock a second at a time; the position moves on each second when `advancing`.
    void playFor(std::chrono::seconds span, bool advancing = true) {
        // Small steps are needed because a stall is judged by the progress between ticks. One jump
        // of 20 s would look like 20 s without a new position.
        for (auto second = 0s; second < span; second += 1s) {
            m_timers->advance(1s);
            if (advancing)
                m_player->reportPosition(m_player->position() + 1);
        }
    }

    // The seconds after now at which the live stream was opened again, within `span`.
    QList<int> attemptSecondsWithin(std::chrono::seconds span) {
        // Seconds are counted from the call and not from the loss, so a second call starts at zero
        // again.
        const auto start = m_timers->now();
        QList<int> seconds;
        for (auto elapsed = 0s; elapsed < span; elapsed += 1s) {
            // The number of opened streams before and after each tick gives the attempts of that
            // second. Several in one second would be listed several times, and each must open the
            // live URL.
            const auto before = m_calls->opened.size();
            m_timers->advance(1s);
            for (auto i = before; i < m_calls->opened.size(); ++i) {
                EXPECT_EQ(m_calls->opened[i], QString::fromStdString(m_liveUrl));
                seconds << static_cast<int>(
                    std::chrono::duration_cast<std::chrono::seconds>(m_timers->now() - start).count());
            }
        }
        return seconds;
    }

    std::shared_ptr<test::ManualTimers> m_timers = std::make_shared<test::ManualTimers>();
    QDateTime m_moment;
};

// Running sums of the pauses 1, 2, 4 and 8 s and then 15 s each: 1, 1+2=3, 3+4=7, 7+8=15, 30, 45
// and so on up to 90.
const QList<int> kAttemptSeconds = {1, 3, 7, 15, 30, 45, 60, 75, 90};

// The two ways a live stream is lost: the player reports an error, or its position stops moving
// without any report.
enum class Loss { Error, Stall };

struct LossCase {
    const char* name;
    Loss loss;
};

class LossTest : public ReconnectTest, public ::testing::WithParamInterface<LossCase> {};

// Both kinds of loss must lead to the same schedule. They differ only in when it starts: an error
// starts it at once, a stall after 8 s without progress.
TEST_P(LossTest, LiveStreamIsOpenedAgainOneTwoFourEightThenEveryFifteenSeconds) {
    auto state = playingLive();
    QSignalSpy changes(state.get(), &CameraDetailPageState::changed);
    // Twenty seconds of normal progress first, to show that playback in itself starts no
    // reconnect.
    playFor(20s);
    ASSERT_FALSE(state->reconnecting());
    if (GetParam().loss == Loss::Error) {
        emit m_player->errorOccurred("loading failed");
        // The error keeps its old meaning besides.
        EXPECT_FALSE(m_state->isPlaying());
    } else {
        playFor(7s, false);
        ASSERT_FALSE(state->reconnecting()) << "a stall counted before 8 s without progress";
        // The eighth second without progress is the one that counts as a loss.
        playFor(1s, false);
    }
    ASSERT_TRUE(state->reconnecting());
    EXPECT_GE(changes.count(), 1);

    EXPECT_EQ(attemptSecondsWithin(90s), kAttemptSeconds);
    EXPECT_TRUE(state->reconnecting());
    // The attempts' own failures change nothing in the schedule.
    emit m_player->errorOccurred("loading failed");
    // 90 s have passed since the loss, so the next attempts fall at 105 and 120, which is 15 and
    // 30 from here. A failure that restarted the schedule would give 1, 3, 7 and 15.
    EXPECT_EQ(attemptSecondsWithin(30s), (QList<int>{15, 30}));
}

INSTANTIATE_TEST_SUITE_P(Losses, LossTest,
                         ::testing::Values(LossCase{"error", Loss::Error}, LossCase{"stall", Loss::Stall}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReconnectTest, PlaybackResumingEndsTheReconnectAndTheNextLossStartsAgainAtOneSecond) {
    auto state = playingLive();
    emit m_player->errorOccurred("loading failed");
    // Three attempts have gone out and the fourth is due at 15 s, so an attempt is still pending
    // when playback resumes.
    EXPECT_EQ(attemptSecondsWithin(10s), (QList<int>{1, 3, 7}));

    // A playing report alone is not yet playback.
    emit m_player->playingChanged(true);
    EXPECT_TRUE(state->reconnecting());
    QSignalSpy changes(state.get(), &CameraDetailPageState::changed);
    // The parameters complete the report, and only now does the reconnect end.
    emit m_player->videoParamsChanged(1280, 720);
    EXPECT_FALSE(state->reconnecting());
    EXPECT_TRUE(m_state->isPlaying());
    EXPECT_GE(changes.count(), 1);

    const auto opened = m_calls->opened.size();
    // A minute of progress runs past the pending attempt at 15 s. An unchanged count shows that it
    // was cancelled.
    playFor(60s);
    EXPECT_EQ(m_calls->opened.size(), opened);

    emit m_player->errorOccurred("loading failed");
    // The pauses start over at 1 s instead of going on at the length the last loss had reached.
    EXPECT_EQ(attemptSecondsWithin(10s), (QList<int>{1, 3, 7}));
}

// One way the position and the playing reports behave over 20 s, and whether the stream must count
// as lost at the end.
struct StallCase {
    const char* name;
    bool playing;
    // How far the position moves each second; halfway it also falls back, as when the stream is
    // opened anew.
    double step;
    bool lost;
    // After the first second the player reports that it stopped playing.
    bool stops = false;
};

class StallTest : public ReconnectTest, public ::testing::WithParamInterface<StallCase> {};

// A stream that never played is still starting and cannot be lost. One that did play is lost when
// its position stands still, also if the player itself reported that it stopped.
TEST_P(StallTest, OnlyAPlayingStreamWhosePositionStandsStillIsLost) {
    const StallCase& c = GetParam();
    auto state = loadedState(timings());
    if (c.playing)
        reportPlaying(true);
    m_player->reportPosition(100);
    for (int second = 0; second < 20; ++second) {
        m_timers->advance(1s);
        // With a step of 1 the position has reached 110 by the tenth index and then falls by 50 to
        // 60. Such a jump back is movement and no stall. With a step of 0 both branches leave the
        // position where it is.
        m_player->reportPosition(m_player->position() + (second == 10 ? c.step * -50 : c.step));
        if (c.stops && second == 0)
            emit m_player->playingChanged(false);
    }
    EXPECT_EQ(state->reconnecting(), c.lost);
}

INSTANTIATE_TEST_SUITE_P(Positions, StallTest,
                         ::testing::Values(StallCase{"playing_advancing", true, 1, false},
                                           StallCase{"playing_standing_still", true, 0, true},
                                           StallCase{"not_playing_standing_still", false, 0, false},
                                           // The player stops by itself: no segments come any more.
                                           StallCase{"stopped_standing_still", true, 0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReconnectTest, RecordedPlaybackNeverReconnectsAndEndsAReconnectUnderWay) {
    auto state = playingLive();
    emit m_player->errorOccurred("loading failed");
    ASSERT_TRUE(state->reconnecting());
    state->setSelectedDvrPoint(m_moment);
    MEROVA_TRY_VERIFY(!m_state->isLiveMode(), 5000);
    // Picking a recorded moment drops the reconnect that the error before it had started.
    EXPECT_FALSE(state->reconnecting());
    reportPlaying(true);

    const auto opened = m_calls->opened.size();
    // An error in a recording raises the question about going live. Declining it keeps the view in
    // recorded playback, which this part is about.
    m_dialogs.confirmAnswer = false;
    emit m_player->errorOccurred("loading failed");
    // A minute without progress, far beyond the 8 s that count as a stall in live playback, opens
    // nothing here.
    playFor(60s, false);
    EXPECT_FALSE(state->reconnecting());
    EXPECT_EQ(m_calls->opened.size(), opened);
}

TEST_F(ReconnectTest, NothingIsOpenedAfterTheViewClosed) {
    auto state = playingLive();
    emit m_player->errorOccurred("loading failed");
    ASSERT_TRUE(state->reconnecting());
    const auto opened = m_calls->opened.size();
    state.reset();
    // Closing the view must remove its timers at once. One left in m_timers, which the fixture
    // keeps alive, would fire into a destroyed state when the clock is advanced.
    EXPECT_EQ(m_timers->timerCount(), 0u);
    m_timers->advance(120s);
    EXPECT_EQ(m_calls->opened.size(), opened);
}

struct RecordedErrorCase {
    const char* name;
    bool goLiveChosen;
};

class RecordedErrorTest : public ReconnectTest, public ::testing::WithParamInterface<RecordedErrorCase> {};

// In recorded playback an error starts no reconnect but one question. "Go Live" opens the live
// stream, and "Close" leaves the view in recorded mode, not playing, with the recording as the
// last stream opened.
TEST_P(RecordedErrorTest, FailedRecordingOffersGoLive) {
    const RecordedErrorCase& c = GetParam();
    auto state = playingLive();
    state->setSelectedDvrPoint(m_moment);
    MEROVA_TRY_VERIFY(!m_state->isLiveMode(), 5000);
    reportPlaying(true);
    m_dialogs.confirmAnswer = c.goLiveChosen;

    emit m_player->errorOccurred("loading failed");

    EXPECT_EQ(m_dialogs.shown,
              QStringList{"confirm Warning: The recording could not be played. [Close|Go Live]"});
    EXPECT_FALSE(m_state->isPlaying());
    EXPECT_EQ(m_state->isLiveMode(), c.goLiveChosen);
    EXPECT_EQ(m_calls->opened.last(),
              c.goLiveChosen ? QString::fromStdString(m_liveUrl) : dvrUrlFor(m_moment));
    EXPECT_FALSE(state->reconnecting());
    // The next failure asks again.
    if (!c.goLiveChosen) {
        // Declining once does not silence the question: a second error brings a second one.
        emit m_player->errorOccurred("loading failed");
        EXPECT_EQ(m_dialogs.shown.size(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, RecordedErrorTest,
                         ::testing::Values(RecordedErrorCase{"go_live", true},
                                           RecordedErrorCase{"close", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Recorded playback.

class DvrProbeTest : public CameraDetailStateTest {
protected:
    void SetUp() override {
        CameraDetailStateTest::SetUp();
        m_moment = QDateTime(QDate(2026, 12, 15), QTime(10, 30, 15));
    }
    // The refresh pause of 15 s keeps monitoring requests out of these tests. The other two values
    // match the probe times in ReconnectTest::timings().
    CameraViewTimings quick() { return {15000ms, 500ms, 50ms}; }

    QDateTime m_moment;
};

// The fake player fetches nothing, so both requests come from the probe. Two streams opened are
// the live one from the load and then the recording.
TEST_F(DvrProbeTest, ServedRecordingPlaysAfterTwoRequests) {
    m_server.answer(dvrRouteFor(m_moment), {200, "#EXTM3U\n", "application/vnd.apple.mpegurl"});
    auto state = loadedState(quick());
    state->setSelectedDvrPoint(m_moment);
    MEROVA_TRY_COMPARE(m_calls->opened.size(), 2, 5000);
    EXPECT_EQ(m_calls->opened.last(), dvrUrlFor(m_moment));
    EXPECT_FALSE(m_state->isLiveMode());
    EXPECT_EQ(m_server.requests(dvrRouteFor(m_moment)).size(), 2u);
}

// No answer is set for this moment's route. The probe takes the first refusal as final and does
// not retry, and the live stream is opened anew.
TEST_F(DvrProbeTest, UnservedRecordingReturnsToLiveAfterOneRequest) {
    auto state = loadedState(quick());
    state->setSelectedDvrPoint(m_moment);
    MEROVA_TRY_COMPARE(m_calls->opened.size(), 2, 5000);
    EXPECT_EQ(m_calls->opened.last(), QString::fromStdString(m_liveUrl));
    EXPECT_TRUE(m_state->isLiveMode());
    EXPECT_EQ(m_server.requests(dvrRouteFor(m_moment)).size(), 1u);
}

// The first request succeeds and promises a recording, so the refusals after it are retried: one
// first request and five retries make six.
TEST_F(DvrProbeTest, RecordingNeverServedReturnsToLiveAfterFiveRetries) {
    int asked = 0;
    m_server.on(dvrRouteFor(m_moment), [&asked](const httplib::Request&) {
        return ++asked == 1 ? CannedAnswer{200, "#EXTM3U\n"} : CannedAnswer{404, ""};
    });
    auto state = loadedState(quick());
    state->setSelectedDvrPoint(m_moment);
    MEROVA_TRY_COMPARE(m_calls->opened.size(), 2, 5000);
    EXPECT_EQ(m_calls->opened.last(), QString::fromStdString(m_liveUrl));
    EXPECT_EQ(m_server.requests(dvrRouteFor(m_moment)).size(), 6u);
}

TEST_F(DvrProbeTest, UnansweredFirstRequestKeepsWhatPlays) {
    // The camera's playlists live on a host that refuses connections.
    m_liveUrl = "http://127.0.0.1:1/hls/cam-1/live.m3u8";
    // Replaces the record from SetUp, so the recorded URLs derived from the live URL point to the
    // same unreachable host.
    m_server.answer(kStreamRoute, json(cameraRecord(m_liveUrl)));
    auto state = loadedState(quick());
    // Started directly and awaited below, so the test knows that a probe has run its full course.
    // setSelectedDvrPoint() probes on its own and returns nothing to wait for.
    auto task = state->streamUrlIsAvailable(dvrUrlFor(m_moment));
    state->setSelectedDvrPoint(m_moment);
    const auto answer = test::awaitTask(std::move(task));
    ASSERT_TRUE(answer) << "the probe did not end";
    // The outer optional says that the task ended, the inner one that the service answered. Empty
    // here means "no answer", which is not the same as "not served".
    EXPECT_FALSE(answer->has_value());
    test::waitUntil([] { return false; }, 200);
    // An unserved moment opens the live stream anew, but an unanswered one leaves the current
    // stream alone, so only the stream of the load is listed.
    EXPECT_EQ(m_calls->opened, QStringList{QString::fromStdString(m_liveUrl)});
    EXPECT_TRUE(m_state->isLiveMode());
}

// Between two picks the order of the answers decides, not the order of the picks. The streams
// opened are live from the load, live again for the unserved moment, and then the earlier pick.
TEST_F(DvrProbeTest, LastProbeToAnswerDecides) {
    const QDateTime slowMoment = m_moment.addSecs(-600);
    test::HeldAnswer slow({200, "#EXTM3U\n"});
    m_server.on(dvrRouteFor(slowMoment), slow.handler());
    auto state = loadedState(quick());
    state->setSelectedDvrPoint(slowMoment);
    // The first probe has to be waiting at the server before the second moment is picked.
    MEROVA_TRY_VERIFY(slow.arrived(), 5000);
    // The second pick (not served) answers first and returns to live; the first answers later.
    state->setSelectedDvrPoint(m_moment);
    MEROVA_TRY_COMPARE(m_calls->opened.size(), 2, 5000);
    EXPECT_TRUE(m_state->isLiveMode());
    slow.release();
    MEROVA_TRY_COMPARE(m_calls->opened.size(), 3, 5000);
    EXPECT_EQ(m_calls->opened.last(), dvrUrlFor(slowMoment));
    EXPECT_FALSE(m_state->isLiveMode());
}

// "Go Live" pressed while a picked moment is still being asked for: live stays.
TEST_F(DvrProbeTest, GoLiveWinsOverAProbeStillUnderWay) {
    test::HeldAnswer held({200, "#EXTM3U\n"});
    m_server.on(dvrRouteFor(m_moment), held.handler());
    auto state = loadedState(quick());
    state->setSelectedDvrPoint(m_moment);
    MEROVA_TRY_VERIFY(held.arrived(), 5000);
    state->goLive();
    // Taken after goLive(), so the count already holds what it opened. Any stream added later
    // would come from the released probe.
    const qsizetype opened = m_calls->opened.size();
    held.release();
    test::waitUntil([] { return false; }, 500);
    EXPECT_EQ(m_calls->opened.size(), opened);
    EXPECT_EQ(m_calls->opened.last(), QString::fromStdString(m_liveUrl));
    EXPECT_TRUE(m_state->isLiveMode());
}

TEST_F(DvrProbeTest, ProbeAnsweringAfterCloseTouchesNothing) {
    test::HeldAnswer held({200, "#EXTM3U\n"});
    m_server.on(dvrRouteFor(m_moment), held.handler());
    auto state = loadedState(quick());
    state->setSelectedDvrPoint(m_moment);
    MEROVA_TRY_VERIFY(held.arrived(), 5000);
    state.reset();
    held.release();
    MEROVA_TRY_VERIFY(m_calls->destroyed, 5000);
    // One stream, the live one of the load: the answer that came after closing neither opened the
    // recording nor went back to live.
    EXPECT_EQ(m_calls->opened.size(), 1);
}

// One state of the view when the speed is set, and whether the request must reach the player.
struct SpeedCase {
    const char* name;
    bool live;
    bool playing;
    bool applied;
};

class SpeedTest : public DvrProbeTest, public ::testing::WithParamInterface<SpeedCase> {};

// A speed set in live mode, or before a recording plays, is dropped and not remembered: the player
// hears nothing, and view and timeline stay at 1x.
TEST_P(SpeedTest, RateChangesOnlyWhileARecordingPlays) {
    const SpeedCase& c = GetParam();
    m_server.answer(dvrRouteFor(m_moment), {200, "#EXTM3U\n"});
    auto state = loadedState(quick());
    if (!c.live) {
        state->setSelectedDvrPoint(m_moment);
        MEROVA_TRY_VERIFY(!m_state->isLiveMode(), 5000);
    }
    if (c.playing)
        reportPlaying(true);
    // The speed is compared with the timeline's session below, so the timeline has to exist before
    // it is set.
    MEROVA_TRY_VERIFY(state->timeline(), 5000);
    state->setPlaybackSpeed(4);
    // The braces make a list with the one value 4, not a list of four entries.
    EXPECT_EQ(m_calls->rates, c.applied ? QList<double>{4} : QList<double>{});
    EXPECT_EQ(m_state->playbackSpeed(), c.applied ? 4.0 : 1.0);
    // The timeline's play position follows the same rate.
    EXPECT_EQ(AppContext::instance().timeline().playbackSpeed, c.applied ? 4.0 : 1.0);
}

INSTANTIATE_TEST_SUITE_P(States, SpeedTest,
                         ::testing::Values(SpeedCase{"live_playing", true, true, false},
                                           SpeedCase{"recorded_not_playing", false, false, false},
                                           SpeedCase{"recorded_playing", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DvrProbeTest, GoLiveAtEightTimesResetsTheRateBeforeTheLiveStream) {
    m_server.answer(dvrRouteFor(m_moment), {200, "#EXTM3U\n"});
    auto state = loadedState(quick());
    // Another day is selected so that goLive() has something to undo: it must return to the day
    // the view opened, scroll the day strip and load that day's ranges.
    state->setSelectedDvrDay(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    state->setSelectedDvrPoint(m_moment);
    MEROVA_TRY_VERIFY(!m_state->isLiveMode(), 5000);
    reportPlaying(true);
    state->setPlaybackSpeed(8);
    // Counted just before goLive(), so the requests of the load and of the day picked above are
    // not mixed up with the one expected at the end.
    const auto rangesAsked = m_server.requests(kRangesRoute).size();
    QSignalSpy scrolls(state.get(), &CameraDetailPageState::dayStripScrollRequested);

    state->goLive();

    // The 8 is the user's choice and the 1 comes from goLive(). Without it the live stream would
    // run at the recording's rate.
    EXPECT_EQ(m_calls->rates, (QList<double>{8, 1}));
    EXPECT_EQ(m_calls->opened.last(), QString::fromStdString(m_liveUrl));
    EXPECT_TRUE(m_state->isLiveMode());
    EXPECT_EQ(m_state->playbackSpeed(), 1.0);
    EXPECT_EQ(state->selectedDvrDay(), QDateTime(kViewOpened.date(), QTime(0, 0)));
    EXPECT_EQ(scrolls.count(), 1);
    MEROVA_TRY_COMPARE(m_server.requests(kRangesRoute).size(), rangesAsked + 1, 5000);
}

// Live plays at 1x however recorded playback at 4x ended: by an error (when the speed buttons no
// longer act) before "Go Live", or by a moment the service does not serve.
TEST_F(DvrProbeTest, LiveNeverInheritsTheRecordingsRate) {
    const QDateTime unserved = m_moment.addSecs(-3600);
    m_server.answer(dvrRouteFor(m_moment), {200, "#EXTM3U\n"});
    m_server.answer(dvrRouteFor(unserved), {404, ""});
    // One way out of recorded playback. Each must end in live mode at 1x.
    struct Ending {
        const char* name;
        std::function<void(CameraDetailPageState&)> leaveRecording;
    };
    const Ending endings[] = {
        {"error, then Go Live",
         [this](CameraDetailPageState& state) {
             // After the error the view no longer plays, and a speed set in that state is ignored.
             // The way back to live therefore cannot use the same path as the speed buttons.
             emit m_player->errorOccurred("segment lost");
             state.goLive();
         }},
        {"unserved moment", [&](CameraDetailPageState& state) { state.setSelectedDvrPoint(unserved); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        // Each round makes a view of its own, and with it m_player and m_calls are new, so the
        // endings act on the player of the current round.
        auto state = loadedState(quick());
        state->setSelectedDvrPoint(m_moment);
        MEROVA_TRY_VERIFY(!m_state->isLiveMode(), 5000);
        reportPlaying(true);
        state->setPlaybackSpeed(4);
        ending.leaveRecording(*state);
        MEROVA_TRY_VERIFY(m_state->isLiveMode(), 5000);
        EXPECT_EQ(m_calls->opened.last(), QString::fromStdString(m_liveUrl));
        // Checked first because last() must not be called on an empty list.
        ASSERT_FALSE(m_calls->rates.isEmpty());
        EXPECT_EQ(m_calls->rates.last(), 1.0);
        EXPECT_EQ(m_state->playbackSpeed(), 1.0);
        m_calls->rates.clear();
    }
}

// The recording was opened but never reported as playing, so no speed can have been set and
// goLive() sends the player no rate.
TEST_F(DvrProbeTest, GoLiveWhileNotPlayingLeavesTheRate) {
    m_server.answer(dvrRouteFor(m_moment), {200, "#EXTM3U\n"});
    auto state = loadedState(quick());
    state->setSelectedDvrPoint(m_moment);
    MEROVA_TRY_VERIFY(!m_state->isLiveMode(), 5000);
    state->goLive();
    EXPECT_TRUE(m_calls->rates.isEmpty());
    EXPECT_TRUE(m_state->isLiveMode());
}

// Snapshots.

class SnapshotTest : public DvrProbeTest {
protected:
    void SetUp() override {
        DvrProbeTest::SetUp();
        ASSERT_TRUE(m_pictures.isValid());
    }
    std::unique_ptr<CameraDetailPageState> snapshotState() {
        auto state = loadedState(quick());
        // Sends the files to a temporary folder that goes with the fixture.
        state->snapshots().setFolder(m_pictures.path());
        return state;
    }
    // The moment in the name of the snapshot file the player was asked for last.
    QDateTime lastSnapshotMoment() const {
        // value() gives an empty string when no snapshot was asked for, so the checks below fail
        // with a message instead of reading past the list.
        const QString name = QFileInfo(m_calls->snapshots.value(m_calls->snapshots.size() - 1)).fileName();
        EXPECT_TRUE(name.startsWith("Gate ") && name.endsWith(".png")) << name.toStdString();
        // "Gate " has 5 characters, and the 19 after them are the date and time.
        return QDateTime::fromString(name.mid(5, 19), "yyyy-MM-dd HH-mm-ss");
    }
    // File names carry whole seconds only. A snapshot taken at 12:00:00.700 is named 12:00:00,
    // which would lie before a start time that kept its milliseconds.
    static QDateTime wholeSecond(QDateTime moment) { return moment.addMSecs(-moment.time().msec()); }

    QTemporaryDir m_pictures;
};

TEST_F(SnapshotTest, NamedByTheCameraAndTheMomentOnDisplayLiveRecordedAndLiveAgain) {
    m_server.answer(dvrRouteFor(m_moment), {200, "#EXTM3U\n"});
    auto state = snapshotState();
    // Live snapshots are named by the real time and not by the view's fixed clock, so the name
    // must lie between the times read just before and just after the call.
    const auto expectNow = [&](const char* when) {
        const QDateTime before = wholeSecond(QDateTime::currentDateTime());
        state->takeSnapshot();
        const QDateTime after = QDateTime::currentDateTime();
        const QDateTime moment = lastSnapshotMoment();
        EXPECT_TRUE(moment >= before && moment <= after) << when << ": " << moment.toString().toStdString();
    };
    expectNow("live");

    state->setSelectedDvrPoint(m_moment);
    MEROVA_TRY_VERIFY(!m_state->isLiveMode(), 5000);
    m_player->reportPosition(42.6);
    state->takeSnapshot();
    // The picked 10:30:15 plus 42.6 s of playback, with the fraction dropped, is 10:30:57.
    EXPECT_EQ(lastSnapshotMoment(), QDateTime(QDate(2026, 12, 15), QTime(10, 30, 57)));
    EXPECT_EQ(QFileInfo(m_calls->snapshots.last()).absolutePath(),
              QFileInfo(m_pictures.path()).absoluteFilePath());

    state->goLive();
    expectNow("live again");
    EXPECT_EQ(m_calls->snapshots.size(), 3);
}

TEST_F(SnapshotTest, AFailureAsksForTheMessageAndAClosedViewHearsNothing) {
    auto state = snapshotState();
    test::IntentLog intents(*state);
    state->takeSnapshot();
    // The fake player only notes the request, so the test sends the outcome itself.
    emit m_player->snapshotFinished(m_calls->snapshots.value(0), false);
    EXPECT_EQ(intents.entries(), QStringList{"message: " + Languages::of().snapshotFailed()});

    state->takeSnapshot();
    const QString path = m_calls->snapshots.value(1);
    // The player outlives the state until its disposal runs. The guarded pointer tells whether it
    // is still there to send signals.
    QPointer<test::FakeVideoPlayer> player = m_player;
    state.reset();
    ASSERT_TRUE(player) << "the player waits for its disposal";
    // A real file at the path makes the success report below a believable one. Neither that report
    // nor the failure after it may reach the closed view.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("png") == 3);
    file.close();
    emit player->snapshotFinished(path, true);
    emit player->snapshotFinished(path, false);
    // Still the one message from the first snapshot.
    EXPECT_EQ(intents.entries().size(), 1);
    MEROVA_TRY_VERIFY(m_calls->destroyed, 5000);
}

// Panels.

TEST_F(CameraDetailStateTest, PanelButtonsOpenOneAndOnlyClipsReloads) {
    auto state = loadedState();
    MEROVA_TRY_COMPARE(m_server.requests(kClipsRoute).size(), std::size_t(1), 5000);
    // One digit for each panel, in the order info, clip creator, clip list, so "110" means that
    // the first two are open.
    const auto openPanels = [] {
        return QString("%1%2%3")
            .arg(view().isInfoPanelOpen)
            .arg(view().isClipCreatorOpen)
            .arg(view().isClipListOpen);
    };
    // The show functions open their panel and close the others. The flip functions turn only their
    // own, which is how two can be open at once.
    state->showCameraInfo();
    EXPECT_EQ(openPanels(), "100");
    state->showClipCreator();
    EXPECT_EQ(openPanels(), "010");
    state->flipInfoPanel();
    EXPECT_EQ(openPanels(), "110");
    state->flipClipCreator();
    EXPECT_EQ(openPanels(), "100");
    // Still the single request of the load: neither the info panel nor the clip creator reloads
    // the clips.
    EXPECT_EQ(m_server.requests(kClipsRoute).size(), 1u);
    state->showClipList();
    EXPECT_EQ(openPanels(), "001");
    MEROVA_TRY_COMPARE(m_server.requests(kClipsRoute).size(), std::size_t(2), 5000);
}

TEST_F(CameraDetailStateTest, BadgesFollowTheStreamStatus) {
    // The records leave the recording flag false, so the recording badge of status 4 and 8 comes
    // from the status alone. Both of these show the live badge too.
    const struct {
        int status;
        bool live;
        bool recording;
    } cases[] = {{1, true, false},  {2, false, false}, {4, true, true},
                 {5, false, false}, {6, false, false}, {8, true, true}};
    for (const auto& c : cases) {
        m_server.answer(kStreamRoute, json(cameraRecord(m_liveUrl, c.status)));
        auto state = makeState();
        state->start();
        // Loads the camera record only. The badges need nothing from the later steps of the
        // sequence.
        ASSERT_TRUE(test::awaitTask(state->getSingleStream(QString::fromStdString(kCamera))));
        EXPECT_EQ(state->showsLiveBadge(), c.live) << c.status;
        EXPECT_EQ(state->showsRecordingBadge(), c.recording) << c.status;
    }
}

// Broadcast and recording commands.

enum class Toggle { Broadcast, Recording };
// The first four values serve as indexes into `answers` in PressRunsItsBranch, so their order must
// stay the same as there. The last two are handled apart and have to stay behind them.
enum class Outcome { Success, SuccessWithoutMessage, Refused, RefusedWithText, NoRecord, NoNetwork };

// One press of a broadcast or recording switch: the flags before it, the user's answer, the
// service's outcome, and the request, dialogs and flags that must result. Index 1 asks for on and
// 0 for off.
struct CommandCase {
    const char* name;
    Toggle toggle;
    int index;
    bool broadcastOn; // flags before the press
    bool recordingOn;
    bool confirm;
    Outcome outcome;
    std::string route;   // the request the press sends, empty when none
    QStringList dialogs; // what the user saw, in order
    bool broadcastAfter;
    bool recordingAfter;
};

// Expected dialogs in the form that ScriptedDialogs writes, with the English texts.
const QString kConfirmStartBroadcast =
    "confirm Warning: Your camera feed will be started. Do you want to continue? [No|Yes]";
const QString kConfirmStartRecording =
    "confirm Warning: Your camera recording will be started. Do you want to continue? [No|Yes]";
const QString kConfirmStopRecording =
    "confirm Warning: Your camera recording will be stopped. Do you want to continue? [No|Yes]";
const QString kFailed = "inform Warning: An unexpected error occurred, please try again later. [Ok]";
const QString kDone = "inform Warning: The process carried out successfully. [Ok]";
const std::string kStart = "PUT /api/v1/Stream/ConnectStreaming/cam-1";
const std::string kStop = "PUT /api/v1/Stream/DisconnectStreaming/cam-1";
const std::string kRecStart = "PUT /api/v1/Stream/StartRecording/cam-1";
const std::string kRecStop = "PUT /api/v1/Stream/StopRecording/cam-1";

// The stop-broadcast question's wording is this client's own: the rows name it by this mark, and
// the test reads it from the text table.
const QString kConfirmStopBroadcast = "confirm Warning: <stop broadcast question> [No|Yes]";

class CommandTest : public CameraDetailStateTest, public ::testing::WithParamInterface<CommandCase> {};

// Follows a press through its stages: a press that changes nothing ends silently, a forbidden one
// only informs, and the rest ask first. Only a confirmed press sends a request, and the flag
// changes only after a successful answer.
TEST_P(CommandTest, PressRunsItsBranch) {
    const CommandCase& c = GetParam();
    // Status 1 sets the broadcast flag and 5 clears it. The recording flag comes from its own
    // field.
    m_server.answer(kStreamRoute, json(cameraRecord(m_liveUrl, c.broadcastOn ? 1 : 5, c.recordingOn)));
    const nlohmann::json answers[] = {{{"success", true}, {"message", "Started."}},
                                      {{"success", true}},
                                      {{"success", false}},
                                      {{"success", false}, {"errorMessage", "Quota reached."}}};
    // All four routes give the same answer, so a press that sends the wrong command still gets a
    // normal reply and is caught by the comparison of routes.
    for (const auto& route : {kStart, kStop, kRecStart, kRecStop}) {
        if (c.outcome == Outcome::NoRecord)
            m_server.answer(route, {500, "{}"});
        else if (c.outcome != Outcome::NoNetwork)
            m_server.answer(route, json(answers[static_cast<int>(c.outcome)]));
    }
    auto state = loadedState();
    test::IntentLog log(*state);
    ASSERT_EQ(view().isBroadcastActive, c.broadcastOn);
    ASSERT_EQ(view().isRecordingActive, c.recordingOn);
    m_dialogs.confirmAnswer = c.confirm;
    // The network is cut only after the load, because the camera record that sets the flags needs
    // it.
    if (c.outcome == Outcome::NoNetwork)
        m_reachability.reachable = false;

    ASSERT_TRUE(test::awaitTask(c.toggle == Toggle::Broadcast ? state->broadcastCommand(c.index)
                                                              : state->recordingCommand(c.index)));

    std::vector<std::string> sent;
    // The load has sent GET requests of its own. The commands are the PUT requests.
    for (const auto& request : m_server.requests())
        if (request.method == "PUT")
            sent.push_back(request.route());
    EXPECT_EQ(sent, c.route.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.route});
    QStringList expectedDialogs = c.dialogs;
    expectedDialogs.replaceInStrings("<stop broadcast question>", Languages::of().stopBroadcastQuestion());
    EXPECT_EQ(m_dialogs.shown, expectedDialogs);
    EXPECT_EQ(view().isBroadcastActive, c.broadcastAfter);
    EXPECT_EQ(view().isRecordingActive, c.recordingAfter);
    EXPECT_TRUE(log.busyBalanced());
    // A press reaches the service call only when its first dialog is a question and the user
    // agrees. "broadcast_stop_while_recording" starts with an inform dialog and so never gets
    // there, although its row has confirm set to true.
    const bool reachedTheCall = c.confirm && !c.dialogs.isEmpty() && c.dialogs.first().startsWith("confirm");
    EXPECT_EQ(log.entries().contains("network missing"), reachedTheCall && c.outcome == Outcome::NoNetwork);
    // The busy sign belongs to the call, not to the question. It also comes on without a network,
    // and busyBalanced() checks that it goes off again.
    EXPECT_EQ(log.entries().contains("busy on"), reachedTheCall);
}

// The rows list their fields in the order of CommandCase. For both switches they cover the press
// that changes nothing, the declined question, success, refusal, a failed answer and a missing
// network. In the last four failures the flags after the press equal those before it.
std::vector<CommandCase> commandCases() {
    const QString stopBroadcast = kConfirmStopBroadcast;
    return {
        // Broadcast: start.
        {"broadcast_start_declined",
         Toggle::Broadcast,
         1,
         false,
         false,
         false,
         Outcome::Success,
         "",
         {kConfirmStartBroadcast},
         false,
         false},
        {"broadcast_start_ok",
         Toggle::Broadcast,
         1,
         false,
         false,
         true,
         Outcome::Success,
         kStart,
         {kConfirmStartBroadcast, "inform Warning: Started. [Ok]"},
         true,
         false},
        {"broadcast_start_no_message",
         Toggle::Broadcast,
         1,
         false,
         false,
         true,
         Outcome::SuccessWithoutMessage,
         kStart,
         {kConfirmStartBroadcast, kDone},
         true,
         false},
        {"broadcast_start_refused",
         Toggle::Broadcast,
         1,
         false,
         false,
         true,
         Outcome::Refused,
         kStart,
         {kConfirmStartBroadcast, kFailed},
         false,
         false},
        {"broadcast_start_refused_text",
         Toggle::Broadcast,
         1,
         false,
         false,
         true,
         Outcome::RefusedWithText,
         kStart,
         {kConfirmStartBroadcast, "inform Warning: Quota reached. [Ok]"},
         false,
         false},
        {"broadcast_start_no_record",
         Toggle::Broadcast,
         1,
         false,
         false,
         true,
         Outcome::NoRecord,
         kStart,
         {kConfirmStartBroadcast, kFailed},
         false,
         false},
        {"broadcast_start_no_network",
         Toggle::Broadcast,
         1,
         false,
         false,
         true,
         Outcome::NoNetwork,
         "",
         {kConfirmStartBroadcast},
         false,
         false},
        {"broadcast_start_already_on",
         Toggle::Broadcast,
         1,
         true,
         false,
         true,
         Outcome::Success,
         "",
         {},
         true,
         false},
        // Broadcast: stop.
        {"broadcast_stop_while_recording",
         Toggle::Broadcast,
         0,
         true,
         true,
         true,
         Outcome::Success,
         "",
         {"inform Warning: You must stop your active camera recording before stopping the broadcast. [Ok]"},
         true,
         true},
        {"broadcast_stop_declined",
         Toggle::Broadcast,
         0,
         true,
         false,
         false,
         Outcome::Success,
         "",
         {stopBroadcast},
         true,
         false},
        {"broadcast_stop_ok",
         Toggle::Broadcast,
         0,
         true,
         false,
         true,
         Outcome::SuccessWithoutMessage,
         kStop,
         {stopBroadcast, kDone},
         false,
         false},
        {"broadcast_stop_refused",
         Toggle::Broadcast,
         0,
         true,
         false,
         true,
         Outcome::Refused,
         kStop,
         {stopBroadcast, kFailed},
         true,
         false},
        {"broadcast_stop_no_record",
         Toggle::Broadcast,
         0,
         true,
         false,
         true,
         Outcome::NoRecord,
         kStop,
         {stopBroadcast, kFailed},
         true,
         false},
        {"broadcast_stop_no_network",
         Toggle::Broadcast,
         0,
         true,
         false,
         true,
         Outcome::NoNetwork,
         "",
         {stopBroadcast},
         true,
         false},
        {"broadcast_stop_already_off",
         Toggle::Broadcast,
         0,
         false,
         false,
         true,
         Outcome::Success,
         "",
         {},
         false,
         false},
        // Recording: start.
        {"recording_start_without_broadcast",
         Toggle::Recording,
         1,
         false,
         false,
         true,
         Outcome::Success,
         "",
         {"inform Warning: You need to activate the camera broadcast before starting the recording. [Ok]"},
         false,
         false},
        {"recording_start_declined",
         Toggle::Recording,
         1,
         true,
         false,
         false,
         Outcome::Success,
         "",
         {kConfirmStartRecording},
         true,
         false},
        {"recording_start_ok",
         Toggle::Recording,
         1,
         true,
         false,
         true,
         Outcome::Success,
         kRecStart,
         {kConfirmStartRecording, "inform Warning: Started. [Ok]"},
         true,
         true},
        {"recording_start_refused",
         Toggle::Recording,
         1,
         true,
         false,
         true,
         Outcome::RefusedWithText,
         kRecStart,
         {kConfirmStartRecording, "inform Warning: Quota reached. [Ok]"},
         true,
         false},
        {"recording_start_no_record",
         Toggle::Recording,
         1,
         true,
         false,
         true,
         Outcome::NoRecord,
         kRecStart,
         {kConfirmStartRecording, kFailed},
         true,
         false},
        {"recording_start_no_network",
         Toggle::Recording,
         1,
         true,
         false,
         true,
         Outcome::NoNetwork,
         "",
         {kConfirmStartRecording},
         true,
         false},
        // Recording: stop.
        {"recording_stop_declined",
         Toggle::Recording,
         0,
         true,
         true,
         false,
         Outcome::Success,
         "",
         {kConfirmStopRecording},
         true,
         true},
        {"recording_stop_ok",
         Toggle::Recording,
         0,
         true,
         true,
         true,
         Outcome::SuccessWithoutMessage,
         kRecStop,
         {kConfirmStopRecording, kDone},
         true,
         false},
        {"recording_stop_refused",
         Toggle::Recording,
         0,
         true,
         true,
         true,
         Outcome::Refused,
         kRecStop,
         {kConfirmStopRecording, kFailed},
         true,
         true},
        {"recording_stop_no_record",
         Toggle::Recording,
         0,
         true,
         true,
         true,
         Outcome::NoRecord,
         kRecStop,
         {kConfirmStopRecording, kFailed},
         true,
         true},
        {"recording_stop_no_network",
         Toggle::Recording,
         0,
         true,
         true,
         true,
         Outcome::NoNetwork,
         "",
         {kConfirmStopRecording},
         true,
         true},
        {"recording_stop_already_off",
         Toggle::Recording,
         0,
         true,
         false,
         true,
         Outcome::Success,
         "",
         {},
         true,
         false},
    };
}

INSTANTIATE_TEST_SUITE_P(Branches, CommandTest, ::testing::ValuesIn(commandCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The camera view's keys go to the state: in live the playback keys do nothing, in recorded
// playback each reaches its action.
TEST_F(DvrProbeTest, EveryKeyOfTheViewReachesItsAction) {
    m_server.answer(dvrRouteFor(m_moment), {200, "#EXTM3U\n"});
    auto state = loadedState(quick());
    ShortcutRegistry keys;
    addCameraViewShortcuts(keys, *state);
    // The result tells whether the key had an enabled action, which is how the live part below
    // sees that the playback keys are off.
    const auto press = [&keys](QKeySequence key) { return keys.trigger(key); };

    // In live mode pausing, going live, speed and seeking have no use. Their keys must be refused,
    // and the counters below show that nothing reached the player.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_L, Qt::Key_2, Qt::Key_Left, Qt::Key_Right})
        EXPECT_FALSE(press(QKeySequence(key))) << QKeySequence(key).toString().toStdString();
    EXPECT_EQ(m_calls->pauses, 0);
    EXPECT_TRUE(m_calls->rates.isEmpty());
    EXPECT_TRUE(m_calls->seeks.isEmpty());
    EXPECT_EQ(m_calls->opened.size(), 1);

    state->setSelectedDvrPoint(m_moment);
    MEROVA_TRY_VERIFY(!m_state->isLiveMode(), 5000);
    reportPlaying(true);
    // A length of 3600 s gives the seek keys an end to stop at.
    m_player->reportMedia(3600, true);
    m_player->reportPosition(100);
    MEROVA_TRY_VERIFY(state->timeline(), 5000);
    TimelineWidgetState& timeline = *state->timeline();
    ASSERT_TRUE(state->showsTimeline());

    press(QKeySequence(Qt::Key_Space));
    EXPECT_EQ(m_calls->pauses, 1);
    EXPECT_TRUE(state->isPaused());
    EXPECT_TRUE(timeline.isPaused());
    press(QKeySequence(Qt::Key_Space));
    // The load made the first play call and opening the recording added none, so resuming makes
    // the second.
    EXPECT_EQ(m_calls->plays, 2);
    EXPECT_FALSE(timeline.isPaused());

    for (Qt::Key digit : {Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_1})
        press(QKeySequence(digit));
    // The digits choose a place in the row of speeds and not the speed itself: 1 to 5 stand for
    // 1x, 2x, 4x, 6x and 8x.
    EXPECT_EQ(m_calls->rates, (QList<double>{2, 4, 6, 8, 1}));

    press(QKeySequence(Qt::Key_Left));
    press(QKeySequence(Qt::Key_Right));
    m_player->reportPosition(3595);
    press(QKeySequence(Qt::Key_Right));
    // The keys move by 10 s. The fake player stays at 100 after a seek, so the first two give 90
    // and 110. From 3595 the step would reach 3605 and is held at the end, 3600.
    EXPECT_EQ(m_calls->seeks, (QList<double>{90, 110, 3600}));

    const double zoom = AppContext::instance().timeline().zoomLevel;
    press(QKeySequence(Qt::ControlModifier | Qt::Key_Plus));
    EXPECT_GT(AppContext::instance().timeline().zoomLevel, zoom);
    press(QKeySequence(Qt::ControlModifier | Qt::Key_Minus));
    press(QKeySequence(Qt::ControlModifier | Qt::Key_Minus));
    // One step in and two steps out. The bound lies a little above the starting zoom, so a zoom
    // that stops at its lower limit passes as well.
    EXPECT_LT(AppContext::instance().timeline().zoomLevel, zoom * 1.1);

    // I, C and K open their panel alone and close it again.
    press(QKeySequence(Qt::Key_I));
    EXPECT_TRUE(view().isInfoPanelOpen);
    press(QKeySequence(Qt::Key_C));
    EXPECT_FALSE(view().isInfoPanelOpen);
    EXPECT_TRUE(view().isClipCreatorOpen);
    press(QKeySequence(Qt::Key_C));
    EXPECT_FALSE(view().isClipCreatorOpen);
    const auto clipsAsked = m_server.requests(kClipsRoute).size();
    press(QKeySequence(Qt::Key_K));
    EXPECT_TRUE(view().isClipListOpen);
    MEROVA_TRY_COMPARE(m_server.requests(kClipsRoute).size(), clipsAsked + 1, 5000);

    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    state->snapshots().setFolder(pictures.path());
    press(QKeySequence(Qt::Key_S));
    // The fake player only notes the path, so the check is on the folder asked for and not on a
    // file.
    ASSERT_EQ(m_calls->snapshots.size(), 1);
    EXPECT_TRUE(m_calls->snapshots.front().startsWith(pictures.path()));

    QSignalSpy fullScreen(state.get(), &CameraDetailPageState::fullScreenToggleRequested);
    QSignalSpy back(state.get(), &CameraDetailPageState::backRequested);
    QSignalSpy help(&keys, &ShortcutRegistry::helpRequested);
    press(QKeySequence(Qt::Key_F));
    press(QKeySequence(Qt::Key_Escape));
    press(QKeySequence(Qt::Key_F1));
    EXPECT_EQ(fullScreen.count(), 1);
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(help.count(), 1);

    press(QKeySequence(Qt::Key_L));
    EXPECT_TRUE(m_state->isLiveMode());
    EXPECT_EQ(m_calls->opened.last(), QString::fromStdString(m_liveUrl));
    // The last speed key above was 1, so the recording was already back at 1x before going live.
    EXPECT_EQ(m_state->playbackSpeed(), 1.0);
}

// The picture's zoom is the view's: it stays from live to recorded and back and starts over with
// another camera. Frame steps work in recorded playback only; live their keys are disabled.
TEST_F(DvrProbeTest, TheVideoZoomStaysWithTheViewAndFrameStepsAreRecordedOnly) {
    m_server.answer(dvrRouteFor(m_moment), {200, "#EXTM3U\n"});
    auto state = loadedState(quick());
    reportPlaying(true);
    ShortcutRegistry keys;
    addCameraViewShortcuts(keys, *state);
    // The zoom belongs to this view's playback. The reference is used to the end of the test,
    // which is why `state` must outlive the second view made below.
    VideoZoom& zoom = state->playback().zoom();
    zoom.setViewSize({1280, 720});

    for (Qt::Key key : {Qt::Key_Period, Qt::Key_Comma}) {
        EXPECT_FALSE(keys.find(QKeySequence(key))->isEnabled());
        EXPECT_FALSE(keys.trigger(QKeySequence(key)));
    }
    EXPECT_TRUE(m_calls->frameSteps.isEmpty());
    EXPECT_FALSE(keys.find(QKeySequence(Qt::Key_0))->isEnabled()) << "nothing to reset at 1x";
    EXPECT_TRUE(keys.trigger(QKeySequence(Qt::Key_Plus)));
    EXPECT_TRUE(keys.trigger(QKeySequence(Qt::Key_Equal)));
    // Plus and Equal both zoom in by a factor of 1.25, and 1.25 x 1.25 = 1.5625.
    EXPECT_NEAR(zoom.factor(), 1.5625, 1e-9);
    EXPECT_NEAR(m_calls->zooms.last().first, 1.5625, 1e-9);

    state->setSelectedDvrPoint(m_moment);
    MEROVA_TRY_VERIFY(!m_state->isLiveMode(), 5000);
    reportPlaying(true);
    EXPECT_NEAR(zoom.factor(), 1.5625, 1e-9) << "kept from live to recorded";
    EXPECT_TRUE(keys.trigger(QKeySequence(Qt::Key_Period)));
    EXPECT_TRUE(keys.trigger(QKeySequence(Qt::Key_Comma)));
    // True stands for a step forward (period) and false for one back (comma). The two presses in
    // live mode left no entry.
    EXPECT_EQ(m_calls->frameSteps, (QList<bool>{true, false}));

    state->goLive();
    reportPlaying(true);
    EXPECT_NEAR(zoom.factor(), 1.5625, 1e-9) << "kept from recorded to live";
    EXPECT_TRUE(keys.trigger(QKeySequence(Qt::Key_Minus)));
    // One step out divides by the same factor: 1.5625 / 1.25 = 1.25.
    EXPECT_NEAR(zoom.factor(), 1.25, 1e-9);

    // Another camera: a view of its own, at 1x, whose player is asked for no zoom.
    auto next = loadedState(quick());
    EXPECT_EQ(next->playback().zoom().factor(), 1.0);
    EXPECT_TRUE(m_calls->zooms.isEmpty());
    EXPECT_NEAR(zoom.factor(), 1.25, 1e-9);
    // The first view's zoom is above 1x, so the reset key that was disabled at the start now
    // works.
    EXPECT_TRUE(keys.trigger(QKeySequence(Qt::Key_0)));
    EXPECT_EQ(zoom.factor(), 1.0);
}

// A pause ends with the stream: the next hour or live plays, and the timeline's marker runs again.
TEST_F(DvrProbeTest, APauseEndsWhenAnotherStreamOpens) {
    m_server.answer(dvrRouteFor(m_moment), {200, "#EXTM3U\n"});
    auto state = loadedState(quick());
    state->setSelectedDvrPoint(m_moment);
    MEROVA_TRY_VERIFY(!m_state->isLiveMode(), 5000);
    reportPlaying(true);
    state->togglePause();
    ASSERT_TRUE(state->isPaused());
    // A timeline made while paused starts paused.
    MEROVA_TRY_VERIFY(state->timeline(), 5000);
    // Picking a day loads its ranges and makes a new timeline, which raises the key by exactly
    // one. The pause has to carry over into it.
    const quint64 key = state->timelineKey();
    state->setSelectedDvrDay(m_moment);
    MEROVA_TRY_VERIFY(state->timelineKey() == key + 1, 5000);
    // Fetched after the key changed, since the rebuild replaces the earlier timeline.
    TimelineWidgetState& timeline = *state->timeline();
    EXPECT_TRUE(timeline.isPaused());

    // The pause must end in the view and in the timeline within this call. Both are read before
    // any new ranges can have arrived.
    state->goLive();
    EXPECT_FALSE(state->isPaused());
    EXPECT_FALSE(timeline.isPaused());
    // Live cannot be paused.
    state->togglePause();
    EXPECT_FALSE(state->isPaused());
    // Only the pause of the recording reached the player. The toggle in live mode was not passed
    // on.
    EXPECT_EQ(m_calls->pauses, 1);
}

// One owner of playback: every way in (keys, the on-video controls, the speed buttons, the
// timeline, "Go Live", the player itself) changes what plays only through the playback session,
// and the timeline's marker follows what the player reports.

class PlaybackOwnerTest : public ReconnectTest {
protected:
    void SetUp() override {
        ReconnectTest::SetUp();
        // The timeline shows the day the view opened: 10:00 to 12:00 was recorded, one pixel a minute.
        m_tapped = QDateTime(kViewOpened.date(), QTime(10, 30));
        // 7200 s from 10:00 reach to 12:00, so the tap at 10:30 falls inside a recorded span.
        const qint64 from = QDateTime(kViewOpened.date(), QTime(10, 0)).toSecsSinceEpoch();
        m_server.answer(
            kRangesRoute,
            json({{"success", true},
                  {"model", {{"date", "15122026"}, {"ranges", {{{"from", from}, {"duration", 7200}}}}}}}));
        m_server.answer(dvrRouteFor(m_tapped), {200, "#EXTM3U\n"});
        // 1440 pixels for the 1440 minutes of a day, which lets the tests give a tap position in
        // minutes.
        AppContext::instance().timeline().baseWidth = 24 * 60;
        // With the question declined, a player error leaves the view in recorded mode, as the rows
        // after "player error" expect.
        m_dialogs.confirmAnswer = false;
    }

    // Taps the timeline at 10:30 and waits for the hour to play.
    void tapAndPlay(CameraDetailPageState& state) {
        // 10 * 60 + 30.5 = 630.5, the middle of the pixel that stands for 10:30. The middle keeps
        // the tap clear of the borders to 10:29 and 10:31.
        ASSERT_TRUE(state.timeline()->tapAt(10 * 60 + 30.5));
        MEROVA_TRY_VERIFY(!state.isLiveMode(), 5000);
        reportPlaying(true);
        m_player->reportMedia(3600, true);
    }

    QDateTime m_tapped;
};

// One input and the state expected after it. The rows run in order on a single view, so each
// starts from what the rows before it left, and moving or removing one changes what the later ones
// must expect.
struct PlaybackRow {
    const char* input;
    std::function<void(CameraDetailPageState&, test::FakeVideoPlayer&, ShortcutRegistry&)> apply;
    bool recorded;
    bool markerRuns;
    double rate;
};

// After each input, mode, rate and marker are compared with the player and with the playback
// session. An input that went round the session would leave one of them behind.
TEST_F(PlaybackOwnerTest, EveryInputGoesThroughThePlaybackAndTheMarkerFollowsThePlayer) {
    auto state = playingLive();
    MEROVA_TRY_VERIFY(state->timeline(), 5000);
    ShortcutRegistry keys;
    addCameraViewShortcuts(keys, *state);
    const auto key = [](Qt::Key k) {
        return [k](CameraDetailPageState&, test::FakeVideoPlayer&, ShortcutRegistry& keys) {
            keys.trigger(QKeySequence(k));
        };
    };
    // What the on-video bar's buttons call.
    const auto onVideoPause = [](CameraDetailPageState& state, test::FakeVideoPlayer&, ShortcutRegistry&) {
        state.playback().togglePause();
    };
    // The rate column shows what is kept: a pause holds 8x, an error holds 2x, and a speed chosen
    // in either state is ignored. Only going live returns to 1x.
    const std::vector<PlaybackRow> rows = {
        {"timeline tap", [this](auto& state, auto&, auto&) { tapAndPlay(state); }, true, true, 1},
        {"on-video pause", onVideoPause, true, false, 1},
        {"Space after the on-video pause", key(Qt::Key_Space), true, true, 1},
        {"player pause from outside", [](auto&, auto& player, auto&) { player.reportPaused(true); }, true,
         false, 1},
        {"on-video play", onVideoPause, true, true, 1},
        {"speed button 4x", [](auto& state, auto&, auto&) { state.setPlaybackSpeed(4); }, true, true, 4},
        {"key 5 (8x)", key(Qt::Key_5), true, true, 8},
        {"Space", key(Qt::Key_Space), true, false, 8},
        // The speed buttons act while the recording plays, and a paused one does not.
        {"speed button 2x while paused", [](auto& state, auto&, auto&) { state.setPlaybackSpeed(2); }, true,
         false, 8},
        {"Space", key(Qt::Key_Space), true, true, 8},
        {"speed button 2x", [](auto& state, auto&, auto&) { state.setPlaybackSpeed(2); }, true, true, 2},
        {"player error", [](auto&, auto& player, auto&) { emit player.errorOccurred("segment lost"); }, true,
         false, 2},
        {"speed button 1x after the error", [](auto& state, auto&, auto&) { state.setPlaybackSpeed(1); },
         true, false, 2},
        {"Go Live (L)", key(Qt::Key_L), false, false, 1},
        {"timeline tap again", [this](auto& state, auto&, auto&) { tapAndPlay(state); }, true, true, 1},
        {"Go Live button", [](auto& state, auto&, auto&) { state.goLive(); }, false, false, 1},
    };
    for (const PlaybackRow& row : rows) {
        SCOPED_TRACE(row.input);
        // Read before the input acts, so the timeline that goLive() brings can be told from the
        // one already there.
        const quint64 key = state->timelineKey();
        row.apply(*state, *m_player, keys);
        // "Go Live" shows today again: a new timeline comes with its ranges.
        if (!row.recorded) {
            MEROVA_TRY_VERIFY(state->timelineKey() > key, 5000);
        }
        // Fetched anew in each round, because a row that goes live replaces the timeline and an
        // older reference would no longer be valid.
        TimelineWidgetState& timeline = *state->timeline();
        EXPECT_EQ(state->playback().mode(), row.recorded ? PlaybackMode::Recorded : PlaybackMode::Live);
        // The marker moves only if the timeline lets its position run and is not paused. Both are
        // needed, since a pause and the end of a recording stop it by different means.
        EXPECT_EQ(timeline.positionRuns() && !timeline.isPaused(), row.markerRuns);
        // Read from the player, which is the source that the view and the timeline have to agree
        // with below.
        EXPECT_EQ(m_player->rate(), row.rate);
        // Nobody holds a rate of their own: the view and the marker show the player's.
        EXPECT_EQ(state->playbackSpeed(), m_player->rate());
        EXPECT_EQ(timeline.session().playbackSpeed, m_player->rate());
        // The marker runs exactly while the recording's picture does.
        const bool pictureRuns = row.recorded && state->playback().isRunning();
        EXPECT_EQ(timeline.positionRuns() && !timeline.isPaused(), pictureRuns);
    }
}

TEST_F(PlaybackOwnerTest, SeeksFromTheBarAndTheKeysMoveTheMarkerAsFar) {
    auto state = playingLive();
    MEROVA_TRY_VERIFY(state->timeline(), 5000);
    tapAndPlay(*state);
    TimelineWidgetState& timeline = *state->timeline();
    m_player->reportPosition(100);
    const QDateTime before = timeline.selectedDvrPoint();
    const double markerBefore = timeline.session().markerPosition;

    // The position bar of the on-video controls asks the session itself.
    state->playback().seekTo(400);
    state->seekBy(-10);
    // seekTo() takes a position and seekBy() a distance: 400 is passed on as it is, and 100 - 10
    // gives 90.
    EXPECT_EQ(m_calls->seeks, (QList<double>{400, 90}));
    // The fake player stays at 100: the second seek counts from there.
    EXPECT_EQ(timeline.selectedDvrPoint(), before.addSecs(300 - 10));
    // The marker moves by the sum of both distances, (400 - 100) - 10 = 290 s. At one pixel a
    // minute that is about 4.8 pixels.
    EXPECT_DOUBLE_EQ(timeline.session().markerPosition, markerBefore + 290 * timeline.pixelsPerSecond());
}

// A picture the user paused stands still on purpose: no reconnect, however long it stands.
TEST_F(PlaybackOwnerTest, APausedLiveStreamIsNeverOpenedAgain) {
    auto state = playingLive();
    playFor(5s);
    const auto opened = m_calls->opened.size();
    // The session can pause a live stream, while the view's own togglePause() leaves live alone.
    // The test therefore goes to the session.
    state->playback().togglePause();
    ASSERT_TRUE(state->isPaused());
    // Two minutes stand against the 8 s after which a playing stream would count as lost.
    playFor(120s, false);
    EXPECT_FALSE(state->reconnecting());
    EXPECT_EQ(m_calls->opened.size(), opened);

    // Resumed, a stream that stands still again is lost as before.
    state->playback().togglePause();
    // 20 s are enough for both checks: the loss is found after 8 s without progress, and the first
    // attempt follows a second later.
    playFor(20s, false);
    EXPECT_TRUE(state->reconnecting());
    EXPECT_GT(m_calls->opened.size(), opened);
}

} // namespace
} // namespace merova
