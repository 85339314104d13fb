#include "services/stream_probe.h"
#include "utilities/app_constants.h"

#include "support/await_task.h"
#include "support/http_server.h"
#include "support/wait.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace merova {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A script entry: answer nothing until the test ends.
constexpr int kSilent = -1;
// A script entry: answer 200 with a playlist far larger than any socket buffer.
constexpr int kHugePlaylist = -2;
constexpr size_t kHugePlaylistBytes = 64u << 20;

// Generous against a loaded machine, short against the 10 s and 2 s of the client.
constexpr auto kTestRequestLimit = 1500ms;
constexpr auto kTestRetryPause = 150ms;

using Scripts = std::map<std::string, std::vector<int>>;

struct Received {
    std::string path;
    Clock::time_point at;
    httplib::Headers headers;
};

// Playlists on 127.0.0.1 that answer each GET of a path with the next status of its script (404
// once the script is used up), and note every request with its headers and the time it came in.
class ScriptedPlaylists final {
public:
    explicit ScriptedPlaylists(Scripts scripts) {
        m_state->scripts = std::move(scripts);
        m_http.server().Get(".*",
                            [state = m_state](const httplib::Request& request, httplib::Response& response) {
                                serve(*state, request, response);
                            });
        // Each answer closes its connection, so stopping does not wait out an idle one.
        m_http.server().set_keep_alive_max_count(1);
        m_http.listen();
    }
    ~ScriptedPlaylists() {
        const std::lock_guard lock(m_state->mutex);
        m_state->released = true;
        m_state->changed.notify_all();
    }
    ScriptedPlaylists(const ScriptedPlaylists&) = delete;
    ScriptedPlaylists& operator=(const ScriptedPlaylists&) = delete;

    bool isRunning() const { return m_http.isRunning(); }
    QUrl url(const std::string& path) const { return QUrl(m_http.origin() + QString::fromStdString(path)); }

    std::vector<Received> received(const std::string& path) const {
        const std::lock_guard lock(m_state->mutex);
        std::vector<Received> found;
        std::copy_if(m_state->received.begin(), m_state->received.end(), std::back_inserter(found),
                     [&](const Received& r) { return r.path == path; });
        return found;
    }
    size_t count(const std::string& path) const { return received(path).size(); }

    // Bytes of the huge playlist written before its transfer ended, once it has ended.
    std::optional<size_t> hugePlaylistSent() const {
        if (!m_state->hugeEnded)
            return std::nullopt;
        return m_state->hugeSent.load();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        std::map<std::string, std::vector<int>> scripts;
        std::vector<Received> received;
        std::atomic<size_t> hugeSent{0};
        std::atomic<bool> hugeEnded{false};
    };

    static void serve(State& state, const httplib::Request& request, httplib::Response& response) {
        int status = 404;
        {
            std::unique_lock lock(state.mutex);
            state.received.push_back({request.path, Clock::now(), request.headers});
            auto& script = state.scripts[request.path];
            if (!script.empty()) {
                status = script.front();
                script.erase(script.begin());
            }
            if (status == kSilent) {
                state.changed.wait_for(lock, 30s, [&] { return state.released; });
                return;
            }
        }
        // A cookie that a client keeping cookies would send back with its next request.
        response.set_header("Set-Cookie", "session=kept; Path=/");
        if (status == kHugePlaylist) {
            response.status = 200;
            response.set_content_provider(
                kHugePlaylistBytes, "application/vnd.apple.mpegurl",
                [&state](size_t offset, size_t length, httplib::DataSink& sink) {
                    static const std::string chunk(64 * 1024, '#');
                    const size_t size = std::min(length, chunk.size());
                    if (!sink.write(chunk.data(), size))
                        return false;
                    state.hugeSent = offset + size;
                    return true;
                },
                [&state](bool) { state.hugeEnded = true; });
            return;
        }
        response.status = status;
        response.set_content("#EXTM3U\n", "application/vnd.apple.mpegurl");
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
    test::LoopbackHttpServer m_http; // last: stopped before the state it serves from goes
};

// A URL on 127.0.0.1 where nothing listens.
QUrl refusedUrl() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/live-1-3600.m3u8").arg(port));
}

struct ProbeCase {
    const char* name;
    std::vector<int> answers; // empty: nothing listens
    std::optional<bool> expected;
    size_t requests;
};

class StreamProbeAnswers : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(StreamProbeAnswers, CountsRequestsUntilItDecides) {
    const ProbeCase& c = GetParam();
    const std::string path = "/cam/live-1700000000-3600.m3u8";
    ScriptedPlaylists playlists(Scripts{{path, c.answers}});
    ASSERT_TRUE(playlists.isRunning());
    StreamProbe probe(kTestRequestLimit, kTestRetryPause);

    const QUrl url = c.answers.empty() ? refusedUrl() : playlists.url(path);
    const auto result = test::awaitTask(probe.streamUrlIsAvailable(url));

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.expected);
    EXPECT_EQ(playlists.count(path), c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, StreamProbeAnswers,
    ::testing::Values(ProbeCase{"NotFoundFirst", {404}, false, 1},
                      ProbeCase{"ServedAtOnce", {200, 200}, true, 2},
                      ProbeCase{"ServedOnThirdRetry", {200, 404, 404, 200}, true, 4},
                      ProbeCase{"NeverServed", {200, 500, 500, 500, 500, 500, 200}, false, 6},
                      ProbeCase{"SilentRetryCountsAsFailure", {200, kSilent, 200}, true, 3},
                      ProbeCase{"SilentFirst", {kSilent, 200, 200}, std::nullopt, 1},
                      ProbeCase{"ConnectionRefused", {}, std::nullopt, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StreamProbe, SendsNoServiceHeadersAndNoCookies) {
    AppConstants::languageCode = QStringLiteral("tr");
    const std::string path = "/cam/live-1-3600.m3u8";
    ScriptedPlaylists playlists(Scripts{{path, {200, 500, 200}}});
    ASSERT_TRUE(playlists.isRunning());
    StreamProbe probe(kTestRequestLimit, kTestRetryPause);

    EXPECT_EQ(test::awaitTask(probe.streamUrlIsAvailable(playlists.url(path))), std::optional<bool>(true));

    const auto received = playlists.received(path);
    ASSERT_EQ(received.size(), 3u);
    for (const Received& request : received) {
        for (const char* header : {"Authorization", "Cookie", "Content-Language"})
            EXPECT_EQ(request.headers.count(header), 0u) << header;
    }
}

TEST(StreamProbe, PausesBetweenRetries) {
    const std::string path = "/cam/live-1-3600.m3u8";
    ScriptedPlaylists playlists(Scripts{{path, {200, 500, 503, 200}}});
    ASSERT_TRUE(playlists.isRunning());
    constexpr auto pause = 400ms;
    StreamProbe probe(kTestRequestLimit, pause);

    EXPECT_EQ(test::awaitTask(probe.streamUrlIsAvailable(playlists.url(path))), std::optional<bool>(true));

    // Each retry after a failed one comes at least a pause after the failed one reached the server.
    const auto received = playlists.received(path);
    ASSERT_EQ(received.size(), 4u);
    for (size_t i = 2; i < received.size(); ++i)
        EXPECT_GE(received[i].at - received[i - 1].at, pause) << "retry " << i;
}

TEST(StreamProbe, StopsReadingALargePlaylistOnceItsStatusIsKnown) {
    const std::string path = "/cam/live-1-3600.m3u8";
    ScriptedPlaylists playlists(Scripts{{path, {kHugePlaylist, 200}}});
    ASSERT_TRUE(playlists.isRunning());
    StreamProbe probe(kTestRequestLimit, kTestRetryPause);

    EXPECT_EQ(test::awaitTask(probe.streamUrlIsAvailable(playlists.url(path))), std::optional<bool>(true));

    MEROVA_TRY_VERIFY(playlists.hugePlaylistSent().has_value(), 10000);
    EXPECT_LT(playlists.hugePlaylistSent().value_or(kHugePlaylistBytes), kHugePlaylistBytes);
}

// Destroying the probe ends both a probe waiting for an answer and one waiting out its pause; the
// limits are far beyond the bounded wait, so only the destruction can end them in time.
TEST(StreamProbe, DestructionEndsEveryPendingProbeWithNothing) {
    const std::string silent = "/cam/silent-3600.m3u8";
    const std::string retrying = "/cam/retrying-3600.m3u8";
    ScriptedPlaylists playlists(Scripts{{silent, {kSilent}}, {retrying, {200, 500, 200}}});
    ASSERT_TRUE(playlists.isRunning());
    auto probe = std::make_unique<StreamProbe>(60s, 60s);

    auto waitingForAnswer = probe->streamUrlIsAvailable(playlists.url(silent));
    auto waitingOutPause = probe->streamUrlIsAvailable(playlists.url(retrying));
    MEROVA_TRY_VERIFY(playlists.count(silent) == 1 && playlists.count(retrying) == 2, 10000);
    // The failed retry has reached the server; give its answer a moment to reach the probe, which
    // then pauses. Should it come later, the probe ends during the request instead: also covered.
    test::waitUntil([] { return false; }, 200);

    probe.reset();

    const auto answerAwaited = test::awaitTask(std::move(waitingForAnswer), 10000);
    const auto pauseAwaited = test::awaitTask(std::move(waitingOutPause), 10000);
    ASSERT_TRUE(answerAwaited.has_value());
    ASSERT_TRUE(pauseAwaited.has_value());
    EXPECT_EQ(*answerAwaited, std::nullopt);
    EXPECT_EQ(*pauseAwaited, std::nullopt);
    EXPECT_EQ(playlists.count(silent), 1u);
    EXPECT_EQ(playlists.count(retrying), 2u);
}

// The diagnostic lines name the playlist and each status, never a key carried in its URL.
TEST(StreamProbe, LogsUrlAndStatusesWithoutKeys) {
    const std::string path = "/cam/live-1-3600.m3u8";
    ScriptedPlaylists playlists(Scripts{{path, {200, 500, 200}}});
    ASSERT_TRUE(playlists.isRunning());
    StreamProbe probe(kTestRequestLimit, kTestRetryPause);
    QUrl url = playlists.url(path);
    url.setQuery(QStringLiteral("token=s3cret-key"));
    url.setUserName(QStringLiteral("viewer"));
    url.setPassword(QStringLiteral("pa55word"));

    static QStringList lines;
    lines.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("merova.camera.debug=true"));
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
            if (QByteArray(context.category) == "merova.camera")
                lines.append(message);
        });
    const auto result = test::awaitTask(probe.streamUrlIsAvailable(url));
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    EXPECT_EQ(result, std::optional<bool>(true));
    const QString log = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QString::fromStdString(path))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("500"))) << log.toStdString();
    for (const char* secret : {"s3cret-key", "pa55word", "viewer"})
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << log.toStdString();
}

} // namespace
} // namespace merova
