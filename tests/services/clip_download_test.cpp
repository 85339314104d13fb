// Saving a clip to disk, against merova-sim's clip files and playlists and against loopback servers
// that stall, redirect or break off. Every case checks what is left on disk.

#include "sim_process.h"
#include "support/http_server.h"
#include "support/wait.h"

#include "languages/languages.h"
#include "services/clip_download.h"
#include "services/remux_module.h"
#include "utilities/file_names.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <thread>

namespace merova::test {
namespace {

using namespace std::chrono_literals;

// Upper bound for one whole download. When it passes, runToEnd still returns, with `ended` false,
// so a test that checks `ended` can tell a hang from a reported failure.
constexpr int kDownloadWaitMs = 60'000;

// The playlists are remuxed by the module built beside the application library, in data/.
[[maybe_unused]] const bool kRemuxModuleFromDataFolder = [] {
    // Set from a static initialiser so that the folder is known before a test body starts a remux.
    // The returned true only gives the constant a value.
    RemuxModule::setSharedFolder(
        QDir(qEnvironmentVariable("MEROVA_BIN_DIR")).filePath(QStringLiteral("data")));
    return true;
}();

// A file that cannot be opened gives the same empty array as an empty file, so callers compare the
// result with content known not to be empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The assertion ends only this helper, not the test that called it. QFile closes on leaving the
// scope, so the bytes are written out before the caller starts a download over the same name.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The -1 stays when ffprobe fails, and no real duration comes near it, so a failed probe cannot
// pass the duration check.
struct Probe {
    QString format;
    double duration = -1;
};

// What ffprobe makes of the file; an empty format when it cannot read it.
Probe probe(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("format=format_name,duration"), QStringLiteral("-of"),
                   QStringLiteral("default=noprint_wrappers=1"), path});
    // waitForFinished is also false when the program could not be started, so a machine without
    // ffprobe gives the empty Probe too.
    if (!process.waitForFinished(30'000) || process.exitCode() != 0)
        return {};
    // The output is one key=value pair per line. For "format_name=mov,mp4" followed by
    // "duration=60.0", value("duration") cuts everything up to and including "duration=", then
    // keeps the text before the next newline: "60.0".
    const QString facts = QString::fromUtf8(process.readAllStandardOutput());
    const auto value = [&](const QString& key) {
        return facts.section(key + QLatin1Char('='), 1).section(QLatin1Char('\n'), 0, 0).trimmed();
    };
    return {value(QStringLiteral("format_name")), value(QStringLiteral("duration")).toDouble()};
}

// One download run to its end (bounded), with what it reported.
struct Outcome {
    bool ended = false;
    bool ok = false;
    QString error;
    // Start values that no real progress report should carry. The total starts at -2 because -1 is
    // what TransferRate is given for an unknown total, so a missing report stays distinct from an
    // unknown size.
    qint64 lastReceived = -1;
    qint64 lastTotal = -2;
};

// Pass a fresh ClipDownload each time: the handlers refer to this call's local outcome and stay
// connected after it returns.
Outcome runToEnd(ClipDownload& download, const QUrl& url, const QString& target) {
    Outcome outcome;
    QObject::connect(&download, &ClipDownload::progress, [&](qint64 received, qint64 total) {
        outcome.lastReceived = received;
        outcome.lastTotal = total;
    });
    QObject::connect(&download, &ClipDownload::finished, [&](bool ok, const QString& error) {
        outcome.ended = true;
        outcome.ok = ok;
        outcome.error = error;
    });
    // Started only after both handlers are connected, so that even a report made from inside start
    // would be recorded.
    download.start(url, target);
    waitUntil([&] { return outcome.ended; }, kDownloadWaitMs);
    return outcome;
}

// The files in the folder: a failed save must leave no temporary file behind either.
QStringList filesIn(const QString& folder) {
    // Hidden and System are asked for because QDir::Files alone skips dot files, and a leftover
    // temporary file with such a name would go unnoticed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// One service and one ready one-minute clip for the suite, of a camera whose picture moves all over,
// so that its file is big enough to arrive in many pieces.
class ClipDownloadTest : public ::testing::Test {
protected:
    // Logs in, reads where the recording ends, orders a clip of its last whole minute and polls
    // until the clip is ready. A failed assertion leaves this function early with s_fileUrl still
    // empty, and that is what SetUp checks.
    static void SetUpTestSuite() {
        s_sim = new SimProcess;
        ASSERT_TRUE(s_sim->start({QStringLiteral("--clip-ready-delay"), QStringLiteral("1")}))
            << s_sim->stderrText().toStdString();
        const auto client = s_sim->client();
        const auto token = loginDemo(*client);
        ASSERT_TRUE(token);
        const auto info = client->Get("/api/v1/Stream/GetRecordedDvrInfo/cam-entrance", bearer(*token));
        ASSERT_TRUE(info && info->status == 200);
        // Rounded down to a whole minute because the request carries no seconds: 1000 becomes 1000
        // / 60 * 60 = 960. The clip then ends no later than the recording and lasts exactly 60 s.
        const std::int64_t end =
            nlohmann::json::parse(info->body)["model"]["to"].get<std::int64_t>() / 60 * 60;
        // Local time, day first and without separators: 5 March 2024 09:05 becomes "050320240905".
        const auto minute = [](std::int64_t seconds) {
            return QDateTime::fromSecsSinceEpoch(seconds)
                .toString(QStringLiteral("ddMMyyyyHHmm"))
                .toStdString();
        };
        const nlohmann::json body = {{"startDate", minute(end - 60)}, {"endDate", minute(end)}};
        const auto created = client->Post("/api/v1/Stream/DownloadDvrClip/cam-entrance", bearer(*token),
                                          body.dump(), "application/json");
        ASSERT_TRUE(created && created->status == 200);
        // Asks again every 200 ms for up to 15 s. Running out of time is not an error here; the
        // assertion after the loop reports it through the empty URL.
        for (QDeadlineTimer deadline(15'000); !deadline.hasExpired(); QThread::msleep(200)) {
            // The large page is meant to hold the whole list, because the clip just ordered is
            // looked for at its end.
            const auto list =
                client->Get("/api/v1/Stream/DownloadRequest/cam-entrance?per_page=1000", bearer(*token));
            ASSERT_TRUE(list && list->status == 200);
            const auto clips = nlohmann::json::parse(list->body)["model"];
            // The empty check must come first, since back() on an empty JSON array is undefined
            // behaviour.
            if (!clips.empty() && clips.back()["status"] == 4) {
                s_fileUrl = QString::fromStdString(clips.back()["fileUrl"].get<std::string>());
                // The list gives only the file's address, so the playlist's address is built from
                // the clip's id.
                s_playlistUrl =
                    s_sim->origin() + QStringLiteral("/hls/clips/%1.m3u8")
                                          .arg(QString::fromStdString(clips.back()["id"].get<std::string>()));
                break;
            }
        }
        ASSERT_FALSE(s_fileUrl.isEmpty()) << "the clip became ready";
    }
    static void TearDownTestSuite() {
        delete s_sim;
        s_sim = nullptr;
    }
    // A fatal assertion in the suite's set-up does not by itself stop this test's body, so the
    // shared clip is checked again before each test.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_FALSE(s_fileUrl.isEmpty());
    }
    // The service is shared by the suite, so a fault left by a test that stopped on a fatal
    // assertion would otherwise hit the next test's download.
    void TearDown() override { s_sim->client()->Delete("/admin/faults"); }

    // The rule names the clip file route alone, so playlist requests and the admin calls that
    // remove the fault are not its target.
    void setFault(const char* fault) {
        const nlohmann::json rule = {{"route", "clipFile"}, {"fault", fault}};
        ASSERT_EQ(s_sim->client()->Post("/admin/faults", rule.dump(), "application/json")->status, 200);
    }
    // The clip's bytes as the service keeps them in its cache, found by the name it gives them.
    static QByteArray cachedClip() {
        // The client is already bound to the service's origin, so only the path of the address is
        // passed on.
        const auto head = s_sim->client()->Get(QUrl(s_fileUrl).path().toStdString().c_str());
        if (!head || head->status != 200)
            return {};
        // An ETag is sent in quotes, and the cached file's name has none: the tag "abc" with its
        // quotes leads to clips/abc.mp4 in the shared cache folder.
        const QString key = QString::fromStdString(head->get_header_value("ETag")).remove(QLatin1Char('"'));
        return readAll(QDir(sharedCacheDir()).filePath(QStringLiteral("clips/%1.mp4").arg(key)));
    }
    QString target(const QString& name = QStringLiteral("clip.mp4")) const { return m_folder.filePath(name); }

    static SimProcess* s_sim;
    static QString s_fileUrl;
    static QString s_playlistUrl;
    // googletest builds a new fixture for each test, so each one starts with an empty folder that
    // is deleted with it.
    QTemporaryDir m_folder;
};
SimProcess* ClipDownloadTest::s_sim = nullptr;
QString ClipDownloadTest::s_fileUrl;
QString ClipDownloadTest::s_playlistUrl;

// The saved file is compared with the service's own copy on disk and not with a second download,
// so an error in the transfer itself cannot cancel out.
TEST_F(ClipDownloadTest, SavesTheClipFileByteForByteAlsoBehindARedirect) {
    const QByteArray expected = cachedClip();
    // Also guards the comparison below: cachedClip returns nothing on failure, and an empty saved
    // file would equal that.
    ASSERT_GT(expected.size(), 1'000'000);

    ClipDownloads downloads;
    QSignalSpy counts(&downloads, &ClipDownloads::runningCountChanged);
    // The registry hands out a download that has already started, so the handlers are connected
    // late. The test relies on the end being reported from the event loop that waitUntil runs, not
    // from inside start.
    ClipDownload* download = downloads.start(QUrl(s_fileUrl), target());
    EXPECT_TRUE(downloads.anyRunning());
    Outcome outcome;
    QObject::connect(download, &ClipDownload::progress, [&](qint64 received, qint64 total) {
        outcome.lastReceived = received;
        outcome.lastTotal = total;
    });
    QObject::connect(download, &ClipDownload::finished, [&](bool ok, const QString& error) {
        outcome.ended = true;
        outcome.ok = ok;
        outcome.error = error;
    });
    // From here on the test reads only the local outcome and not `download`, because the registry
    // lets go of a finished download.
    ASSERT_TRUE(waitUntil([&] { return outcome.ended; }, kDownloadWaitMs));
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(outcome.lastReceived, expected.size());
    EXPECT_EQ(outcome.lastTotal, expected.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print more than a megabyte of video,
    // as EXPECT_EQ would.
    EXPECT_TRUE(readAll(target()) == expected);
    EXPECT_EQ(filesIn(m_folder.path()), QStringList{QStringLiteral("clip.mp4")});
    // The registry lets the finished download go and says so.
    MEROVA_TRY_COMPARE(downloads.anyRunning(), false, 5'000);
    // last() must not be called on an empty list, so this has to be a fatal check.
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.last().at(0).toInt(), 0);

    // A file server that sends the client elsewhere: the redirect is followed, and an existing file
    // under the name is replaced only by the complete new one.
    LoopbackHttpServer redirector;
    redirector.server().Get("/download", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(s_fileUrl.toStdString());
    });
    // One request per connection: a kept-alive one would hold the server's stop for seconds.
    redirector.server().set_keep_alive_max_count(1);
    ASSERT_TRUE(redirector.listen());
    writeFile(target(QStringLiteral("again.mp4")), "an older file");
    ClipDownload again;
    const Outcome redirected = runToEnd(again, QUrl(redirector.origin() + QStringLiteral("/download")),
                                        target(QStringLiteral("again.mp4")));
    EXPECT_TRUE(redirected.ok) << redirected.error.toStdString();
    EXPECT_TRUE(readAll(target(QStringLiteral("again.mp4"))) == expected);
}

// Each case pairs a way to fail with the exact text the user gets, with or without an older file
// under the name. The older file must come through unchanged, and without one the folder must stay
// empty.
TEST_F(ClipDownloadTest, AFailedSaveSaysWhyAndLeavesTheNameAsItWas) {
    const Languages& texts = Languages::of();
    struct Case {
        const char* name;
        const char* fault; // on the clip file route; nullptr: none
        QString url;       // empty: the clip file
        bool existingFile;
        QString error;
    };
    const QString missing = s_sim->origin() + QStringLiteral("/clips/no-such-clip.mp4");
    const Case cases[] = {
        {"not found", nullptr, missing, false, texts.clipSaveHttpStatus().arg(404)},
        {"not found, over an older file", nullptr, missing, true, texts.clipSaveHttpStatus().arg(404)},
        {"server error", "status:503", {}, true, texts.clipSaveHttpStatus().arg(503)},
        // No clip in the body of a final answer outside 2xx, even without an error status.
        {"not modified", "status:304", {}, true, texts.clipSaveHttpStatus().arg(304)},
        {"multiple choices", "status:300", {}, false, texts.clipSaveHttpStatus().arg(300)},
        {"dropped mid-body", "drop-mid", {}, false, texts.clipSaveConnectionDropped()},
        {"dropped mid-body, over an older file", "drop-mid", {}, true, texts.clipSaveConnectionDropped()},
        {"playlist not found", nullptr, s_sim->origin() + QStringLiteral("/hls/clips/no-such-clip.m3u8"),
         true, texts.clipSaveHttpStatus().arg(404)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, so that a file left behind can only come from this
        // case.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("clip.mp4"));
        if (c.existingFile)
            writeFile(path, "the clip saved last week");
        // Set just before the download and removed at the end of the case, because the following
        // case may need the route to work or to fail in another way.
        if (c.fault)
            setFault(c.fault);
        ClipDownload download;
        const Outcome outcome = runToEnd(download, QUrl(c.url.isEmpty() ? s_fileUrl : c.url), path);
        ASSERT_TRUE(outcome.ended);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error, c.error);
        if (c.existingFile) {
            EXPECT_EQ(readAll(path), QByteArray("the clip saved last week"));
        }
        // The whole listing is compared, so a partial file under any other name fails the case as
        // well.
        EXPECT_EQ(filesIn(folder.path()),
                  c.existingFile ? QStringList{QStringLiteral("clip.mp4")} : QStringList{});
        s_sim->client()->Delete("/admin/faults");
    }

    // A local file named by the service is not fetched.
    {
        // The file exists and is readable, so the failure must come from the refused scheme and
        // not from a missing file.
        const QString secret = m_folder.filePath(QStringLiteral("secret.txt"));
        writeFile(secret, "private");
        QTemporaryDir folder;
        ClipDownload download;
        const Outcome outcome =
            runToEnd(download, QUrl::fromLocalFile(secret), folder.filePath(QStringLiteral("clip.mp4")));
        ASSERT_TRUE(outcome.ended);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error,
                  texts.clipSaveNetworkError().arg(QStringLiteral("unsupported scheme: file")));
        EXPECT_EQ(filesIn(folder.path()), QStringList{});
    }

    // A folder that cannot hold the file is a disk error, before any byte is fetched.
    ClipDownload download;
    // The folder "gone" was never created, so there is no place to write the clip.
    const Outcome outcome =
        runToEnd(download, QUrl(s_fileUrl), m_folder.filePath(QStringLiteral("gone/clip.mp4")));
    EXPECT_FALSE(outcome.ok);
    // Filling the placeholder with nothing leaves the fixed start of the message. Only that is
    // compared, since the reason after it depends on the system.
    EXPECT_TRUE(outcome.error.startsWith(texts.clipSaveDiskError().arg(QString())))
        << outcome.error.toStdString();
}

// A file server that sends the first half of its body at once and then nothing, until released.
class HalfThenSilence {
public:
    static constexpr std::size_t kSize = 1'000'000;

    HalfThenSilence() {
        m_http.server().Get("/clip.mp4", [this](const httplib::Request&, httplib::Response& response) {
            // Giving the full size makes the server announce 1,000,000 bytes, so the client knows
            // the total although only 500,000 ever arrive.
            response.set_content_provider(kSize, "video/mp4",
                                          [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              // The first call comes with offset 0 and writes
                                              // 500,000 bytes. The next comes with offset 500,000,
                                              // which is no longer below the half, and falls
                                              // through to the wait.
                                              if (offset < kSize / 2) {
                                                  const std::string half(kSize / 2, 'x');
                                                  return sink.write(half.data(), half.size());
                                              }
                                              // Bounded, so that the server's thread always ends.
                                              for (int i = 0; i < 1000 && !m_released; ++i)
                                                  std::this_thread::sleep_for(10ms);
                                              // False tells httplib to give up the answer, so the
                                              // body ends short of the announced size and never
                                              // looks complete.
                                              return false;
                                          });
        });
        // Remembered instead of asserted, because a constructor cannot use googletest's fatal
        // assertions; the tests check listening() first.
        m_listening = m_http.listen();
    }
    // This body runs before any member is destroyed, so a handler still waiting sees the flag and
    // returns before the server has to be stopped.
    ~HalfThenSilence() { m_released = true; }

    bool listening() const { return m_listening; }
    QUrl url() const { return QUrl(m_http.origin() + QStringLiteral("/clip.mp4")); }

private:
    // Atomic because the test's thread sets it while a server thread polls it.
    std::atomic_bool m_released{false};
    bool m_listening = false;
    // Must stay the last member: members are destroyed in reverse order, so the server goes while
    // the flag its handler reads still exists.
    LoopbackHttpServer m_http;
};

TEST(ClipDownloadStops, CancelHalfwayOrASilentConnectionLeavesNoFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Languages& texts = Languages::of();
    {
        HalfThenSilence server;
        ASSERT_TRUE(server.listening());
        // Declared after the server, so it is destroyed before it, while the server can still
        // answer.
        ClipDownload download;
        bool ended = false;
        QString error;
        QObject::connect(&download, &ClipDownload::progress, [&](qint64 received, qint64 total) {
            EXPECT_EQ(total, static_cast<qint64>(HalfThenSilence::kSize));
            // The server sends no more than this half, so the cancel comes when everything that
            // will ever arrive has arrived. It is called from inside the download's own progress
            // signal, which cancel() must allow.
            if (received >= static_cast<qint64>(HalfThenSilence::kSize / 2))
                download.cancel();
        });
        QObject::connect(&download, &ClipDownload::finished, [&](bool ok, const QString& text) {
            EXPECT_FALSE(ok);
            ended = true;
            error = text;
        });
        download.start(server.url(), folder.filePath(QStringLiteral("cancelled.mp4")));
        EXPECT_TRUE(download.isRunning());
        ASSERT_TRUE(waitUntil([&] { return ended; }, 10'000));
        EXPECT_EQ(error, texts.clipSaveCancelled());
        EXPECT_FALSE(download.isRunning());
    }
    {
        HalfThenSilence server;
        ASSERT_TRUE(server.listening());
        ClipDownload download;
        // Far below the 10 s for which the server stays silent, so it is the download's own limit
        // that ends the transfer and not the server giving up.
        download.setStallTimeout(300ms);
        const Outcome outcome =
            runToEnd(download, server.url(), folder.filePath(QStringLiteral("stalled.mp4")));
        EXPECT_FALSE(outcome.ok);
        // The text counts in whole seconds, and a limit of 300 ms is shown as 1, not 0.
        EXPECT_EQ(outcome.error, texts.clipSaveStalled().arg(1));
        EXPECT_EQ(outcome.lastReceived, static_cast<qint64>(HalfThenSilence::kSize / 2));
    }
    // One check covers both halves of the test: they share the folder, and their downloads are
    // already destroyed.
    EXPECT_EQ(filesIn(folder.path()), QStringList{});
}

TEST_F(ClipDownloadTest, APlaylistIsSavedAsOneMp4OfItsDuration) {
    const auto playlist = s_sim->client()->Get(QUrl(s_playlistUrl).path().toStdString().c_str());
    ASSERT_TRUE(playlist && playlist->status == 200);
    double expected = 0;
    // Adds up the segment lengths: for "#EXTINF:2.000," the 8 characters of the tag are skipped
    // and the text before the comma gives 2.0, so thirty such lines make 60.
    for (const QString& line : QString::fromStdString(playlist->body).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("#EXTINF:")))
            expected += line.mid(8).section(QLatin1Char(','), 0, 0).toDouble();
    }
    // Shows that the playlist covers the whole clip; otherwise a short playlist would agree with
    // an equally short file.
    ASSERT_NEAR(expected, 60.0, 2.0);

    // Known by its name, and known by its content type behind a URL that does not show it.
    LoopbackHttpServer redirector;
    redirector.server().Get("/latest", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(s_playlistUrl.toStdString());
    });
    // One request per connection: a kept-alive one would hold the server's stop for seconds.
    redirector.server().set_keep_alive_max_count(1);
    ASSERT_TRUE(redirector.listen());
    // "/latest" has no playlist ending, so in the second pass the download learns only from the
    // answer that it has to remux.
    const QUrl urls[] = {QUrl(s_playlistUrl), QUrl(redirector.origin() + QStringLiteral("/latest"))};
    for (const QUrl& url : urls) {
        SCOPED_TRACE(url.toString().toStdString());
        const QString path = target(QStringLiteral("remuxed.mp4"));
        // Written before each pass, so the second cannot succeed on the file the first one left.
        writeFile(path, "an older file");
        ClipDownload download;
        const Outcome outcome = runToEnd(download, url, path);
        ASSERT_TRUE(outcome.ended);
        EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
        // For a remux the progress is compared with the size of the file written, not with the
        // bytes fetched.
        EXPECT_EQ(outcome.lastReceived, QFileInfo(path).size());
        const Probe facts = probe(path);
        // ffprobe names the whole MP4 family with one list that begins "mov,mp4", so only the
        // start is compared.
        EXPECT_TRUE(facts.format.startsWith(QLatin1String("mov,mp4"))) << facts.format.toStdString();
        EXPECT_NEAR(facts.duration, expected, 1.0);
        EXPECT_EQ(filesIn(m_folder.path()), QStringList{QStringLiteral("remuxed.mp4")});
    }
}

// A playlist whose one segment never comes: its server answers the request and then stays silent.
class SilentSegmentPlaylist {
public:
    SilentSegmentPlaylist() {
        m_http.server().Get("/clip.m3u8", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-PLAYLIST-TYPE:VOD\n"
                "#EXTINF:2.000,\nseg.ts\n#EXT-X-ENDLIST\n",
                "application/vnd.apple.mpegurl");
        });
        m_http.server().Get("/seg.ts", [this](const httplib::Request&, httplib::Response& response) {
            // Counted before the wait begins, so a count above zero tells a test that the remux
            // has reached the segment that never comes.
            ++m_segmentRequests;
            response.set_content_provider(1'000'000, "video/mp2t",
                                          [this](std::size_t, std::size_t, httplib::DataSink&) {
                                              // Gives up after 1000 waits of 10 ms, about 10 s,
                                              // even when nobody releases it, so the server can
                                              // always be stopped.
                                              for (int i = 0; i < 1000 && !m_released; ++i)
                                                  std::this_thread::sleep_for(10ms);
                                              return false;
                                          });
        });
        m_listening = m_http.listen();
    }
    // Frees a waiting segment handler before the server member is destroyed.
    ~SilentSegmentPlaylist() { m_released = true; }

    bool listening() const { return m_listening; }
    int segmentRequests() const { return m_segmentRequests; }
    QUrl url() const { return QUrl(m_http.origin() + QStringLiteral("/clip.m3u8")); }

private:
    std::atomic_bool m_released{false};
    std::atomic_int m_segmentRequests{0};
    bool m_listening = false;
    // Last, so that it is destroyed before the flag and the counter that its handlers use.
    LoopbackHttpServer m_http;
};

TEST(ClipDownloadStops, ARemuxEndsOnCancelAndOnASilentSegmentWithoutAFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Languages& texts = Languages::of();
    {
        SilentSegmentPlaylist server;
        ASSERT_TRUE(server.listening());
        ClipDownload download;
        bool ended = false;
        QString error;
        QObject::connect(&download, &ClipDownload::finished, [&](bool ok, const QString& text) {
            EXPECT_FALSE(ok);
            ended = true;
            error = text;
        });
        download.start(server.url(), folder.filePath(QStringLiteral("cancelled.mp4")));
        // True before any answer has come: here the address's .m3u8 ending alone decides it.
        EXPECT_TRUE(download.isRemuxing());
        // Cancelling before this point could end the download before the remux has begun to read,
        // which would leave the blocked read untested.
        ASSERT_TRUE(waitUntil([&] { return server.segmentRequests() > 0; }, 10'000));
        download.cancel();
        ASSERT_TRUE(waitUntil([&] { return ended; }, 10'000));
        EXPECT_EQ(error, texts.clipSaveCancelled());
    }
    {
        SilentSegmentPlaylist server;
        ASSERT_TRUE(server.listening());
        ClipDownload download;
        download.setStallTimeout(500ms);
        const Outcome outcome =
            runToEnd(download, server.url(), folder.filePath(QStringLiteral("stalled.mp4")));
        ASSERT_TRUE(outcome.ended);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error, texts.clipSaveStalled().arg(1));
    }
    EXPECT_EQ(filesIn(folder.path()), QStringList{});
}

#ifdef Q_OS_LINUX
// The names of this process's threads, as the system shows them.
QStringList threadNames() {
    // Each running thread has a folder here, and its comm file holds the name with a newline after
    // it. A thread may end between the listing and the open; its file then fails to open and it is
    // left out.
    QStringList names;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names;
}

// A download that goes while remuxing (the program closing) takes its worker with it, so that the
// worker cannot outlive the program's end with a temporary file open.
TEST(ClipDownloadStops, ADownloadDestroyedMidRemuxEndsItsWorkerFirst) {
    QTemporaryDir folder;
    SilentSegmentPlaylist server;
    ASSERT_TRUE(server.listening());
    // Held by pointer so that the test can destroy it at a chosen moment, while the server is
    // still alive and silent.
    auto download = std::make_unique<ClipDownload>();
    download->start(server.url(), folder.filePath(QStringLiteral("closing.mp4")));
    ASSERT_TRUE(waitUntil([&] { return server.segmentRequests() > 0; }, 10'000));
    // Proves that the worker runs under this name; without it, the check that the name is gone
    // would pass even if it had never been there.
    ASSERT_TRUE(waitUntil([] { return threadNames().contains(QStringLiteral("clip remux")); }, 10'000));
    download.reset();
    // The system drops a finished thread's entry a moment after the thread let its waiter go.
    EXPECT_TRUE(waitUntil([] { return !threadNames().contains(QStringLiteral("clip remux")); }, 10'000));
    EXPECT_EQ(filesIn(folder.path()), QStringList{});
}
#endif

TEST(TransferRate, SmoothsOverHalfSecondWindowsAndEstimatesTheTimeLeft) {
    TransferRate rate;
    EXPECT_FALSE(rate.note(100, 50'000)) << "the first window is not over";
    EXPECT_EQ(rate.bytesPerSecond(), 0);
    // Without a finished window there is no speed to divide by, so there is no estimate.
    EXPECT_EQ(rate.secondsLeft(50'000, 1'000'000), std::nullopt);
    // 100,000 bytes in the first 500 ms make 200,000 bytes per second. The 900,000 bytes left
    // would take 4.5 s, which is given as 5.
    ASSERT_TRUE(rate.note(500, 100'000));
    EXPECT_DOUBLE_EQ(rate.bytesPerSecond(), 200'000);
    EXPECT_EQ(rate.secondsLeft(100'000, 1'000'000), 5);
    EXPECT_EQ(rate.secondsLeft(100'000, -1), std::nullopt) << "unknown total";
    // A burst moves the figure by a third of the difference, not all the way.
    ASSERT_TRUE(rate.note(1000, 500'000));
    // The second window brought 400,000 bytes in 500 ms, or 800,000 per second. A third of the
    // difference of 600,000 is added to the old figure, which gives 400,000.
    EXPECT_DOUBLE_EQ(rate.bytesPerSecond(), 200'000 + (800'000 - 200'000) / 3.0);
    EXPECT_EQ(rate.secondsLeft(1'000'000, 1'000'000), 0);
}

TEST(ClipFileName, NamesTheCameraAndTheTimesSafelyForEverySystem) {
    const QDateTime start(QDate(2024, 3, 5), QTime(9, 5));
    const QDateTime end(QDate(2024, 3, 5), QTime(10, 30));
    struct Case {
        QString camera;
        QString url;
        QString expected;
    };
    // Every character that some system forbids, and a tab, becomes one underscore each. The ending
    // comes from the address in lower case without its query; a playlist or an address without an
    // ending gives mp4. A blank camera name becomes "clip".
    const Case cases[] = {
        {QStringLiteral("Entrance"), QStringLiteral("http://h/clips/c1.mp4"),
         QStringLiteral("Entrance_05032024_0905-1030.mp4")},
        {QStringLiteral("Shop: till/2 <north>?"), QStringLiteral("http://h/clips/c1.mp4"),
         QStringLiteral("Shop_ till_2 _north___05032024_0905-1030.mp4")},
        {QStringLiteral("Depo \\ *\"Kat 1\"|"), QStringLiteral("http://h/c.MOV?x=1"),
         QStringLiteral("Depo _ __Kat 1___05032024_0905-1030.mov")},
        {QStringLiteral("Garden"), QStringLiteral("http://h/hls/clips/c1.m3u8"),
         QStringLiteral("Garden_05032024_0905-1030.mp4")},
        {QStringLiteral("Garden"), QStringLiteral("http://h/download"),
         QStringLiteral("Garden_05032024_0905-1030.mp4")},
        {QStringLiteral("Ofis\tkapısı"), QStringLiteral("http://h/c.ts"),
         QStringLiteral("Ofis_kapısı_05032024_0905-1030.ts")},
        {QStringLiteral("  "), QStringLiteral("http://h/c.mp4"),
         QStringLiteral("clip_05032024_0905-1030.mp4")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clipFileName(c.camera, start, end, QUrl(c.url)), c.expected) << c.camera.toStdString();
    // Dots and spaces at the end are removed together, because Windows does not keep them in file
    // names.
    EXPECT_EQ(sanitizedFileName(QStringLiteral("name. . ")), QStringLiteral("name"));
}

TEST(ClipFileName, CameraNamesNeitherHideTheFileNorLeadOutOfTheFolder) {
    const QDateTime start(QDate(2024, 3, 5), QTime(9, 5));
    const QDateTime end(QDate(2024, 3, 5), QTime(10, 30));
    const struct {
        QString camera;
        QString expected;
    } cases[] = {
        {QStringLiteral("../../x"), QStringLiteral("_.._x_05032024_0905-1030.mp4")},
        {QStringLiteral(".hidden"), QStringLiteral("hidden_05032024_0905-1030.mp4")},
        {QStringLiteral("..."), QStringLiteral("clip_05032024_0905-1030.mp4")},
        {QStringLiteral("  . x"), QStringLiteral("x_05032024_0905-1030.mp4")},
        {QStringLiteral("Back yard"), QStringLiteral("Back yard_05032024_0905-1030.mp4")},
        {QStringLiteral("C:\\cams\\..\\gate"), QStringLiteral("C__cams_.._gate_05032024_0905-1030.mp4")},
        {QStringLiteral("/etc/passwd"), QStringLiteral("_etc_passwd_05032024_0905-1030.mp4")},
        {QStringLiteral("gate. . "), QStringLiteral("gate_05032024_0905-1030.mp4")},
    };
    for (const auto& c : cases) {
        const QString name = clipFileName(c.camera, start, end, QUrl(QStringLiteral("http://h/c.mp4")));
        EXPECT_EQ(name, c.expected) << c.camera.toStdString();
        // A separator that survived in the name would change the directory part of the joined
        // path, so this check holds even for a case whose expected text is wrong.
        EXPECT_EQ(QFileInfo(QDir(QStringLiteral("/clips")).filePath(name)).absolutePath(),
                  QStringLiteral("/clips"))
            << c.camera.toStdString();
    }
}

} // namespace
} // namespace merova::test
