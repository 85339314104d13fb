// merova-sim as a program: real HTTP to a child process on a free port. Answers are read with the
// client's own records, so a test fails when the service and the client disagree on the wire.

#include "picture_regions.h"
#include "sim_process.h"

#include "models/http/get/add_new_clip_response_model.h"
#include "models/http/get/category_response_model.h"
#include "models/http/get/dvr_daily_response_model.h"
#include "models/http/get/generic_api_response_model.h"
#include "models/http/get/stream_clip_list_response_model.h"
#include "models/http/get/stream_dvr_total_range_model.h"
#include "models/http/get/stream_list_response_model.h"
#include "models/http/get/stream_response_model.h"
#include "models/http/get/user_login_response_model.h"
#include "models/http/post/stream_clip_add_request_model.h"
#include "models/http/post/user_login_request_model.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace merova::test {
namespace {

// Turns an HTTP result into one of the client's records. A failed connection or an unexpected
// status gives no value; a body that is not JSON reaches fromJson as a discarded value and does
// not throw. Tests can thus check one optional instead of three steps.
template <class Record> std::optional<Record> read(const httplib::Result& result, int status = 200) {
    if (!result || result->status != status)
        return std::nullopt;
    return Record::fromJson(nlohmann::json::parse(result->body, nullptr, false));
}

// Builds a clip request in local time to the minute. Seconds are dropped by the format, so callers
// that compare times later pass whole minutes. The local time matches the service's because
// SimProcess::start() sets the time zone first.
std::string clipBody(std::int64_t from, std::int64_t to) {
    const auto text = [](std::int64_t seconds) {
        return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("ddMMyyyyHHmm")).toStdString();
    };
    return nlohmann::json{{"startDate", text(from)}, {"endDate", text(to)}}.dump();
}

// One service for the tests that don't need flags of their own.
class SimServiceTest : public ::testing::Test {
protected:
    // Starts one service for the whole suite. The two flags are part of what the tests expect: a
    // recorded DVR URL answers "not ready" twice, and a clip becomes ready after a delay of 1.
    static void SetUpTestSuite() {
        s_sim = new SimProcess;
        ASSERT_TRUE(s_sim->start({QStringLiteral("--dvr-not-ready"), QStringLiteral("2"),
                                  QStringLiteral("--clip-ready-delay"), QStringLiteral("1")}))
            << s_sim->stderrText().toStdString();
    }
    static void TearDownTestSuite() {
        // terminate() gives no value when the child had to be killed, and that does not equal 0,
        // so a hanging shutdown fails here too.
        EXPECT_EQ(s_sim->terminate(), 0) << "graceful stop on SIGTERM";
        delete s_sim;
        s_sim = nullptr;
    }
    // Each test gets its own connection and its own login, so a test that breaks its connection
    // does not affect the next one.
    void SetUp() override {
        m_client = s_sim->client();
        const auto token = loginDemo(*m_client);
        ASSERT_TRUE(token);
        m_token = *token;
    }
    httplib::Result get(const std::string& path, const std::string& language = "en") {
        return m_client->Get(path.c_str(), bearer(m_token, language));
    }
    httplib::Result put(const std::string& path, const std::string& language = "en") {
        // Commands carry everything in the path; the body is empty.
        return m_client->Put(path.c_str(), bearer(m_token, language), "", "application/json");
    }
    std::optional<StreamResponseModel> camera(const std::string& id) {
        return read<StreamResponseModel>(get("/api/v1/Stream/" + id));
    }

    // The process outlives the single test, and with it the camera states, clips, injected faults
    // and DVR request counts. Tests therefore compare with what they find at their start, or put
    // back what they changed.
    static SimProcess* s_sim;
    std::unique_ptr<httplib::Client> m_client;
    std::string m_token;
};
SimProcess* SimServiceTest::s_sim = nullptr;

// Sends each protected route four kinds of bad authorisation, 12 * 4 = 48 requests, and expects
// 401 each time.
TEST_F(SimServiceTest, EveryOperationButLoginAndTermsNeedsAValidToken) {
    // Keeps the header, the payload and the last dot of a real token and replaces just the
    // signature, so the signature check alone can refuse it.
    const std::string forged = m_token.substr(0, m_token.rfind('.') + 1) + "AAAA";
    const std::vector<std::pair<std::string, std::string>> routes = {
        {"GET", "/api/v1/Category?per_page=1000"},
        {"GET", "/api/v1/Stream?per_page=1000"},
        {"GET", "/api/v1/Stream/cam-entrance"},
        {"GET", "/api/v1/Stream/RecordedDvrRanges/cam-entrance?dateFrom=01012024"},
        {"GET", "/api/v1/Stream/GetRecordedDvrInfo/cam-entrance"},
        {"GET", "/api/v1/Stream/StreamMonitoringInfo/cam-entrance"},
        {"GET", "/api/v1/Stream/DownloadRequest/cam-entrance?per_page=1000"},
        {"POST", "/api/v1/Stream/DownloadDvrClip/cam-entrance"},
        {"PUT", "/api/v1/Stream/StartRecording/cam-garden"},
        {"PUT", "/api/v1/Stream/StopRecording/cam-entrance"},
        {"PUT", "/api/v1/Stream/ConnectStreaming/cam-garage"},
        {"PUT", "/api/v1/Stream/DisconnectStreaming/cam-garden"},
    };
    for (const auto& [method, path] : routes) {
        // No header, a forged signature, text that is no token, and a valid token without the
        // "Bearer " scheme in front of it.
        for (const httplib::Headers& headers : {httplib::Headers{}, bearer(forged), bearer("garbage"),
                                                httplib::Headers{{"Authorization", m_token}}}) {
            httplib::Result result = method == "GET" ? m_client->Get(path.c_str(), headers)
                                     : method == "POST"
                                         ? m_client->Post(path.c_str(), headers, "{}", "application/json")
                                         : m_client->Put(path.c_str(), headers, "", "application/json");
            ASSERT_TRUE(result) << path;
            EXPECT_EQ(result->status, 401) << method << " " << path;
        }
    }
    // The refused commands changed nothing.
    EXPECT_EQ(camera("cam-garage")->model->liveStream->streamStatus, 5);
    EXPECT_EQ(m_client->Get("/api/v1/Settings/TermOfUse")->status, 200);
}

TEST_F(SimServiceTest, LoginChecksThePasswordAndAnswersInTheRequestedLanguage) {
    struct Case {
        const char* email;
        const char* password;
        const char* language;
        bool success;
        const char* text;
    };
    // The address is matched without regard to case, while the password is compared exactly: a
    // trailing space makes it wrong. An unknown address gets the same text as a wrong password, so
    // the answer does not tell which of the two failed.
    const Case cases[] = {
        {kDemoEmail, kDemoPassword, "en", true, "Signed in successfully."},
        {"DEMO@merova.local", kDemoPassword, "tr", true, "Giriş başarılı."},
        {kDemoEmail, "merova-demo ", "en", false, "The e-mail address or the password is wrong."},
        {kDemoEmail, "", "tr", false, "E-posta adresi veya şifre hatalı."},
        {"nobody@merova.local", kDemoPassword, "en", false, "The e-mail address or the password is wrong."},
    };
    for (const Case& c : cases) {
        const nlohmann::json body = {{"email", c.email}, {"password", c.password}};
        // A refused login is still HTTP 200, which is the status read() expects here. The refusal
        // is in the success field and the text in errorMessage.
        const auto login = read<UserLoginResponseModel>(
            m_client->Post("/api/v1/Users/login", httplib::Headers{{"Content-Language", c.language}},
                           body.dump(), "application/json"));
        ASSERT_TRUE(login) << c.email;
        EXPECT_EQ(login->success, c.success) << c.email << " " << c.password;
        const auto text = c.success ? login->message : login->errorMessage;
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_EQ(login->model.has_value(), c.success);
        if (c.success) {
            EXPECT_EQ(login->model->userId, QStringLiteral("1001"));
            EXPECT_EQ(m_client->Get("/images/avatars/1001.jpg")->status, 200);
        }
    }
    // A body that is valid JSON but not an object is a bad request, not a failed login.
    EXPECT_EQ(m_client->Post("/api/v1/Users/login", "[1]", "application/json")->status, 400);
}

TEST_F(SimServiceTest, CatalogCoversEveryStatusCodeAndFiltersByCategory) {
    const auto categories = read<CategoryResponseModel>(get("/api/v1/Category?per_page=1000"));
    ASSERT_TRUE(categories && categories->model);
    ASSERT_GE(categories->model->size(), 2);
    const auto all = read<StreamListResponseModel>(get("/api/v1/Stream?per_page=1000"));
    ASSERT_TRUE(all && all->model);
    QSet<qint64> statuses;
    // Adds up the cameras of the separate categories. The sum must equal the unfiltered list
    // below, which would fail if a camera were missing from its category or counted twice.
    qsizetype inCategories = 0;
    for (const auto& category : *categories->model) {
        const auto cameras = read<StreamListResponseModel>(
            get("/api/v1/Stream?per_page=1000&categoryId=" + category.id->toStdString()));
        ASSERT_TRUE(cameras && cameras->model);
        // The count the category announces must match the filtered list. An absent count becomes
        // -1, which no list size equals.
        EXPECT_EQ(cameras->model->size(), category.connectingCameras.value_or(-1));
        EXPECT_EQ(cameras->itemsCount, cameras->model->size());
        inCategories += cameras->model->size();
        for (const auto& entry : *cameras->model) {
            statuses.insert(*entry.status);
            // Every camera has its own thumbnail and a details record with the same live URL.
            const auto thumbnail = m_client->Get(QUrl(*entry.thumbnailUrl).path().toStdString().c_str());
            ASSERT_TRUE(thumbnail);
            EXPECT_EQ(thumbnail->status, 200);
            EXPECT_EQ(thumbnail->get_header_value("Content-Type"), "image/jpeg");
            // FF D8 is the marker a JPEG file starts with, so the body is checked and not just its
            // declared type.
            EXPECT_EQ(thumbnail->body.substr(0, 2), "\xFF\xD8");
            const auto details = camera(entry.id->toStdString());
            ASSERT_TRUE(details && details->model && details->model->liveStream);
            EXPECT_EQ(details->model->categoryId, category.id);
            EXPECT_EQ(details->model->liveStream->streamUrl, entry.streamUrl);
            // Codes 4 and 8 are the two that mean recording; the flag in the details must agree
            // with the code in the list.
            EXPECT_EQ(details->model->liveStream->isRecording, *entry.status == 4 || *entry.status == 8);
        }
    }
    EXPECT_EQ(inCategories, all->model->size());
    // Code 7 does not occur in the catalogue, so its absence from this set is intended.
    EXPECT_EQ(statuses, (QSet<qint64>{1, 2, 3, 4, 5, 6, 8}));
    EXPECT_EQ(get("/api/v1/Stream/no-such-camera")->status, 404);
}

TEST_F(SimServiceTest, CommandsRefuseWhatTheStateDoesNotAllow) {
    struct Step {
        const char* path;
        const char* language;
        bool success;
        const char* text;
        qint64 streamStatus;
    };
    // cam-garden broadcasts without recording.
    const Step steps[] = {
        {"DisconnectStreaming", "en", true, "The camera broadcast has been stopped.", 5},
        {"StartRecording", "en", false, "The camera broadcast must be active to start a recording.", 5},
        {"StartRecording", "tr", false, "Kayıt başlatmak için kamera yayını açık olmalıdır.", 5},
        {"ConnectStreaming", "en", true, "The camera broadcast has been started.", 1},
        {"StartRecording", "en", true, "The camera recording has been started.", 4},
        {"DisconnectStreaming", "en", false, "You must stop the recording before stopping the broadcast.", 4},
        {"StopRecording", "tr", true, "Kamera kaydı durduruldu.", 1},
    };
    for (const Step& step : steps) {
        // Refusals arrive with status 200 as well, so both outcomes are read the same way and told
        // apart by success.
        const auto answer = read<GenericApiResponseModel>(
            put(std::string("/api/v1/Stream/") + step.path + "/cam-garden", step.language));
        ASSERT_TRUE(answer) << step.path;
        EXPECT_EQ(answer->success, step.success) << step.path;
        EXPECT_EQ(step.success ? answer->message : answer->errorMessage, QString::fromUtf8(step.text));
        // Asks for the state again in a separate request, so the check covers what the service
        // stored and not just what it answered.
        EXPECT_EQ(camera("cam-garden")->model->liveStream->streamStatus, step.streamStatus) << step.path;
    }
    // An offline camera exists, so the command is refused inside a normal answer. An unknown
    // camera is a 404.
    const auto offline = read<GenericApiResponseModel>(put("/api/v1/Stream/ConnectStreaming/cam-warehouse"));
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->success, false);
    EXPECT_EQ(put("/api/v1/Stream/ConnectStreaming/no-such-camera")->status, 404);
}

// Compares two views of one history: the total span, and the ranges fetched day by day across it.
TEST_F(SimServiceTest, DayRangesAndTotalSpanAgreeAndRecordingGrowsTheSpan) {
    const auto total = read<StreamDvrTotalRangeModel>(get("/api/v1/Stream/GetRecordedDvrInfo/cam-entrance"));
    ASSERT_TRUE(total && total->model);
    const qint64 from = *total->model->from;
    const qint64 to = *total->model->to;
    EXPECT_GE(to - from, 4 * 86400) << "several days of recording";
    // Walk the days of the span: ranges stay inside their day, in order, with gaps, and add up.
    QDate day = QDateTime::fromSecsSinceEpoch(from).date();
    const QDate last = QDateTime::fromSecsSinceEpoch(to).date();
    qint64 earliest = 0;
    qint64 latest = 0;
    int gaps = 0;
    for (; day <= last; day = day.addDays(1)) {
        const auto daily =
            read<DvrDailyResponseModel>(get("/api/v1/Stream/RecordedDvrRanges/cam-entrance?dateFrom=" +
                                            day.toString(QStringLiteral("ddMMyyyy")).toStdString()));
        ASSERT_TRUE(daily && daily->model && daily->model->ranges);
        // The first range of a day may not start before local midnight. Each later one may not
        // start before the end of the one before it.
        qint64 previousEnd = day.startOfDay().toSecsSinceEpoch();
        for (const auto& range : *daily->model->ranges) {
            EXPECT_GE(*range.from, previousEnd);
            // Time between midnight and a day's first range counts as a gap too, as previousEnd
            // starts at midnight.
            gaps += *range.from > previousEnd ? 1 : 0;
            previousEnd = *range.from + *range.duration;
            // The limit comes from the calendar and not from adding 86400 seconds, so it also fits
            // days that are longer or shorter because of a clock change.
            EXPECT_LE(previousEnd, day.addDays(1).startOfDay().toSecsSinceEpoch());
            // Zero stands for "not set yet", so this keeps the start of the first range and
            // ignores the later ones.
            earliest = earliest == 0 ? *range.from : earliest;
            latest = previousEnd;
        }
    }
    EXPECT_EQ(earliest, from);
    // Not an equality: the span may have grown between the request for the total and the request
    // for the last day.
    EXPECT_GE(latest, to);
    EXPECT_GT(gaps, 4);
    // A valid day without recordings is a normal answer with an empty list. The malformed dates
    // below are refused with 400.
    const auto empty =
        read<DvrDailyResponseModel>(get("/api/v1/Stream/RecordedDvrRanges/cam-entrance?dateFrom=01011990"));
    ASSERT_TRUE(empty && empty->model && empty->model->ranges);
    EXPECT_TRUE(empty->model->ranges->isEmpty());
    // No date at all, seven digits, a day that does not exist, and a date in another format.
    for (const char* bad : {"", "1012024", "32012024", "2024-01-01"})
        EXPECT_EQ(get(std::string("/api/v1/Stream/RecordedDvrRanges/cam-entrance?dateFrom=") + bad)->status,
                  400)
            << bad;

    // A camera that never recorded answers 0 for both ends.
    const auto never = read<StreamDvrTotalRangeModel>(get("/api/v1/Stream/GetRecordedDvrInfo/cam-shop-till"));
    ASSERT_TRUE(never && never->model);
    EXPECT_EQ(never->model->from, 0);
    EXPECT_EQ(never->model->to, 0);
}

TEST_F(SimServiceTest, DvrPlaylistIsServedOnlyForRecordedStartsAndAfterTheConfiguredNotReadyAnswers) {
    const auto total =
        read<StreamDvrTotalRangeModel>(get("/api/v1/Stream/GetRecordedDvrInfo/cam-office-desk"));
    ASSERT_TRUE(total && total->model);
    const auto live = camera("cam-office-desk")->model->liveStream->streamUrl->toStdString();
    const std::string livePath = QUrl(QString::fromStdString(live)).path().toStdString();
    // Builds the DVR address from the live one, for example live.m3u8 with start 1700000000
    // becomes live-1700000000-3600.m3u8.
    const auto dvrPath = [&](qint64 start) {
        return QString::fromStdString(livePath)
            .replace(QStringLiteral(".m3u8"), QStringLiteral("-%1-3600.m3u8").arg(start))
            .toStdString();
    };
    // A recorded moment: the first request finds it, the next two (--dvr-not-ready 2) find it being
    // prepared, and from then on it is served. Each URL counts for itself.
    const qint64 recorded = *total->model->to - 120;
    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i)
        statuses.push_back(m_client->Get(dvrPath(recorded).c_str())->status);
    EXPECT_EQ(statuses, (std::vector<int>{200, 404, 404, 200, 200}));
    // One second earlier is a different URL with its own count, so its first request is answered
    // with 200 like the first one above.
    EXPECT_EQ(m_client->Get(dvrPath(recorded - 1).c_str())->status, 200);

    const auto playlist = m_client->Get(dvrPath(recorded).c_str());
    EXPECT_NE(playlist->body.find("#EXT-X-ENDLIST"), std::string::npos);
    const auto segmentLine = playlist->body.find("http://");
    ASSERT_NE(segmentLine, std::string::npos);
    const auto segmentUrl =
        playlist->body.substr(segmentLine, playlist->body.find('\n', segmentLine) - segmentLine);
    const auto segment = m_client->Get(QUrl(QString::fromStdString(segmentUrl)).path().toStdString().c_str());
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->status, 200);
    // An MPEG-TS packet starts with the sync byte 0x47, which is the letter G.
    EXPECT_EQ(segment->body[0], 'G') << "an MPEG-TS packet";

    // A start inside one of the service's segments: the playlist's first segment starts right there,
    // and a segment is asked from a second that lies inside it or not at all.
    const qint64 odd = recorded | 1;
    const auto cut = m_client->Get(dvrPath(odd).c_str());
    ASSERT_TRUE(cut && cut->status == 200);
    // Integer division gives the segment that holds the second: 1001 / 2 = 500, which covers 1000
    // up to 1002. One second of it is left from 1001 on, hence the EXTINF of 1.000 below.
    const std::string first = "/hls/cam-office-desk/seg-" + std::to_string(odd / 2) + ".ts";
    EXPECT_NE(cut->body.find("#EXTINF:1.000,\n" + s_sim->origin().toStdString() + first +
                             "?from=" + std::to_string(odd) + "\n"),
              std::string::npos)
        << cut->body.substr(0, 400);
    // With odd = 1001 and segment 500, seconds 1001 and 1000 lie inside. 1002 already belongs to
    // the next segment and 999 to the one before, so both are refused, as is text that is not a
    // number.
    for (const auto& [from, status] : std::vector<std::pair<std::string, int>>{{std::to_string(odd), 200},
                                                                               {std::to_string(odd - 1), 200},
                                                                               {std::to_string(odd + 1), 404},
                                                                               {std::to_string(odd - 2), 404},
                                                                               {"soon", 404}}) {
        const auto piece = m_client->Get((first + "?from=" + from).c_str());
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->status, status) << from;
    }

    // Before the recording, and in the future, nothing is served, however often asked.
    for (const qint64 start : {*total->model->from - 60, QDateTime::currentSecsSinceEpoch() + 3600}) {
        // Four requests, because a recorded URL would be served again on its fourth. If all four
        // are 404, the start is truly refused and not just being prepared.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m_client->Get(dvrPath(start).c_str())->status, 404);
    }
    // A camera without any recording never has a DVR playlist.
    EXPECT_EQ(
        m_client->Get(("/hls/cam-shop-till/live-" + std::to_string(recorded) + "-3600.m3u8").c_str())->status,
        404);
    const auto livePlaylist = m_client->Get(livePath.c_str());
    ASSERT_TRUE(livePlaylist);
    EXPECT_EQ(livePlaylist->status, 200);
    // Without an end marker a player keeps reloading the playlist, which is what a live broadcast
    // needs.
    EXPECT_EQ(livePlaylist->body.find("#EXT-X-ENDLIST"), std::string::npos);
    EXPECT_EQ(m_client->Get("/hls/cam-warehouse/live.m3u8")->status, 404) << "no broadcast, no live playlist";
}

// Follows one clip from refused requests through creation and processing to a playable result.
TEST_F(SimServiceTest, ClipRequestsAreValidatedAndClipsBecomeReady) {
    const auto total = read<StreamDvrTotalRangeModel>(get("/api/v1/Stream/GetRecordedDvrInfo/cam-entrance"));
    ASSERT_TRUE(total && total->model);
    // Rounds down to a whole minute, because requests carry no seconds: 1700000039 becomes
    // 1699999980. Rounding down also keeps the end from passing the end of the recording.
    const qint64 end = *total->model->to / 60 * 60;
    const auto post = [&](const std::string& body, const std::string& language = "en") {
        return m_client->Post("/api/v1/Stream/DownloadDvrClip/cam-entrance", bearer(m_token, language), body,
                              "application/json");
    };
    struct Case {
        std::string body;
        const char* error;
    };
    // Covers the edges: a clip of no length, a reversed one, one a single minute over three hours,
    // one that ends ten minutes before the first recording, a text of the wrong form, and a
    // missing start. Each is refused within a 200 answer.
    const Case refusals[] = {
        {clipBody(end - 600, end - 600), "The clip must end after it starts."},
        {clipBody(end - 600, end - 1200), "The clip must end after it starts."},
        {clipBody(end - 3 * 3600 - 60, end), "A clip can be at most 3 hours long."},
        {clipBody(*total->model->from - 7200, *total->model->from - 600),
         "There is no recording in the chosen range."},
        {R"({"startDate":"2024","endDate":"050320241030"})",
         "The clip start and end must have the form \"ddMMyyyyHHmm\"."},
        {R"({"endDate":"050320241030"})", "The clip start and end must have the form \"ddMMyyyyHHmm\"."},
    };
    for (const Case& c : refusals) {
        const auto answer = read<AddNewClipResponseModel>(post(c.body));
        ASSERT_TRUE(answer) << c.body;
        EXPECT_EQ(answer->success, false) << c.body;
        EXPECT_EQ(answer->errorMessage, QString::fromUtf8(c.error)) << c.body;
    }
    // A number where text belongs is a bad request (400), while text of the wrong form, as above,
    // is an ordinary refusal with a message.
    EXPECT_EQ(post(R"({"startDate":5,"endDate":"050320241030"})")->status, 400);
    EXPECT_EQ(post("not json")->status, 400);

    // The list already holds the seeded clips and perhaps some from other tests, so the new clip
    // is recognised by the list growing by one, not by a fixed count.
    const auto before =
        read<StreamClipListResponseModel>(get("/api/v1/Stream/DownloadRequest/cam-entrance?per_page=1000"));
    ASSERT_TRUE(before && before->model);
    // Exactly three hours is allowed.
    const auto created = read<AddNewClipResponseModel>(post(clipBody(end - 3 * 3600, end), "tr"));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->success, true);
    EXPECT_TRUE(created->message && !created->message->isEmpty());

    const auto listed =
        read<StreamClipListResponseModel>(get("/api/v1/Stream/DownloadRequest/cam-entrance?per_page=1000"));
    ASSERT_TRUE(listed && listed->model);
    ASSERT_EQ(listed->model->size(), before->model->size() + 1);
    // A new clip is listed last; the polling below relies on that as well.
    const auto clip = listed->model->last();
    EXPECT_EQ(clip.status, 1);
    // Times are requested as ddMMyyyyHHmm but listed as dd.MM.yyyy HH:mm, so the expectation is
    // formatted anew.
    EXPECT_EQ(clip.clipStartTime,
              QDateTime::fromSecsSinceEpoch(end - 3 * 3600).toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    const std::string clipPath = QUrl(*clip.fileUrl).path().toStdString();
    // The file's name is the clip's id, and the playlist path below is built from the same id.
    EXPECT_EQ(clipPath, "/clips/" + clip.id.value_or(QString()).toStdString() + ".mp4");
    EXPECT_EQ(m_client->Get(clipPath.c_str())->status, 404) << "no file while processing";
    const std::string playlistPath = "/hls/clips/" + clip.id.value_or(QString()).toStdString() + ".m3u8";
    EXPECT_EQ(m_client->Get(playlistPath.c_str())->status, 404) << "not playable while processing";

    // --clip-ready-delay 1: ready within a bounded wait.
    std::optional<qint64> status;
    // Polls every 200 ms for at most ten seconds. An answer that cannot be read leaves the status
    // empty, which differs from 4, so the loop goes on.
    for (QDeadlineTimer deadline(10'000); !deadline.hasExpired() && status != 4; QThread::msleep(200)) {
        const auto list = read<StreamClipListResponseModel>(
            get("/api/v1/Stream/DownloadRequest/cam-entrance?per_page=1000"));
        status = list && list->model ? list->model->last().status : std::nullopt;
    }
    EXPECT_EQ(status, 4);
    // The three hours are not cut into a file here: the playlist over the segments still serves them.
    const auto playlist = m_client->Get(playlistPath.c_str());
    ASSERT_TRUE(playlist);
    EXPECT_EQ(playlist->status, 200);
    EXPECT_NE(playlist->body.find("#EXT-X-ENDLIST"), std::string::npos);
    // The seeded failed and deleted clips are listed with their own codes.
    QSet<qint64> statuses;
    // Uses the list fetched before the wait, as the seeded clips are in it from the start.
    for (const auto& entry : *listed->model)
        statuses.insert(entry.status.value_or(-1));
    EXPECT_TRUE(statuses.contains(2) && statuses.contains(5));
}

// The demo account starts with clips to look at: on the first camera two ready ones and one being
// prepared, on the second a ready one, all recorded, with the service's own status names in the
// language asked for; the ready ones play, the one being prepared does not yet. A service of its
// own, so that no clip made by another test is counted.
TEST(SimServiceSeed, TheDemoAccountStartsWithReadyClipsAndOneBeingPrepared) {
    // Started without flags, so the clip being prepared is seen under the service's default delay.
    SimProcess sim;
    ASSERT_TRUE(sim.start()) << sim.stderrText().toStdString();
    const auto client = sim.client();
    const auto token = loginDemo(*client);
    ASSERT_TRUE(token);
    struct Expected {
        const char* camera;
        int ready;
        int preparing;
    };
    for (const Expected& expected : {Expected{"cam-entrance", 2, 1}, Expected{"cam-garden", 1, 0}}) {
        const std::string camera = expected.camera;
        // The list is asked for in Turkish, so the status names expected below are the Turkish
        // ones.
        const auto list = read<StreamClipListResponseModel>(client->Get(
            ("/api/v1/Stream/DownloadRequest/" + camera + "?per_page=1000").c_str(), bearer(*token, "tr")));
        ASSERT_TRUE(list && list->model);
        int ready = 0;
        int preparing = 0;
        for (const auto& clip : *list->model) {
            const qint64 status = clip.status.value_or(0);
            // Other codes, such as those of the failed and deleted clips, are outside this count.
            if (status != 4 && status != 1)
                continue;
            (status == 4 ? ready : preparing) += 1;
            EXPECT_EQ(clip.statusName.value_or(QString()).toStdString(),
                      status == 4 ? "Hazır" : "Hazırlanıyor")
                << camera;
            const auto playlist =
                client->Get(("/hls/clips/" + clip.id.value_or(QString()).toStdString() + ".m3u8").c_str());
            ASSERT_TRUE(playlist);
            EXPECT_EQ(playlist->status, status == 4 ? 200 : 404) << camera << " " << status;
            if (status != 4)
                continue;
            // Recorded from its start to its end: a segment for every two seconds of it.
            const QString pattern = QStringLiteral("dd.MM.yyyy HH:mm");
            // The difference of the two listed times in seconds. They are given to the minute, so
            // the length is a multiple of 60.
            const qint64 length =
                QDateTime::fromString(clip.clipStartTime.value_or(QString()), pattern)
                    .secsTo(QDateTime::fromString(clip.clipEndTime.value_or(QString()), pattern));
            EXPECT_GT(length, 0);
            // A clip of 60 seconds must list 30 full segments. A gap in the recording or a cut
            // segment would lower the count of 2.000 entries.
            EXPECT_EQ(QString::fromStdString(playlist->body).count(QStringLiteral("#EXTINF:2.000,")),
                      length / 2)
                << camera;
        }
        EXPECT_EQ(ready, expected.ready) << camera;
        EXPECT_EQ(preparing, expected.preparing) << camera;
    }
}

// Checks the file behind a ready clip in four ways: its HTTP headers, its copy in the cache, its
// contents as ffprobe reads them, and its behaviour under injected faults.
TEST_F(SimServiceTest, AReadyClipIsOneMp4FileCutOnceIntoTheCache) {
    const auto total = read<StreamDvrTotalRangeModel>(get("/api/v1/Stream/GetRecordedDvrInfo/cam-garden"));
    ASSERT_TRUE(total && total->model);
    // The clip is the last whole minute of the recording. A short one is chosen because this clip
    // is really cut into a file.
    const qint64 end = *total->model->to / 60 * 60;
    const auto created = read<AddNewClipResponseModel>(
        m_client->Post("/api/v1/Stream/DownloadDvrClip/cam-garden", bearer(m_token), clipBody(end - 60, end),
                       "application/json"));
    ASSERT_TRUE(created && created->success == true);
    std::optional<StreamClipListResponseModel::Model> clip;
    for (QDeadlineTimer deadline(10'000); !deadline.hasExpired(); QThread::msleep(200)) {
        const auto list =
            read<StreamClipListResponseModel>(get("/api/v1/Stream/DownloadRequest/cam-garden?per_page=1000"));
        // The empty check has to come before last(), which needs at least one entry. The new clip
        // is the last one, so an older clip that is already ready does not end the wait.
        if (list && list->model && !list->model->isEmpty() && list->model->last().status == 4) {
            clip = list->model->last();
            break;
        }
    }
    ASSERT_TRUE(clip && clip->fileUrl);
    const std::string path = QUrl(*clip->fileUrl).path().toStdString();

    const auto first = m_client->Get(path.c_str());
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    EXPECT_EQ(first->get_header_value("Content-Type"), "video/mp4");
    EXPECT_EQ(first->get_header_value("Content-Length"), std::to_string(first->body.size()));
    const auto second = m_client->Get(path.c_str());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->body == first->body) << "the same bytes on every request";

    // The answer names its file in the cache, where the bytes came from.
    const QString key = QString::fromStdString(first->get_header_value("ETag")).remove(QLatin1Char('"'));
    ASSERT_FALSE(key.isEmpty());
    // This is the directory SimProcess::start() hands to the service, so the test can read the
    // service's own file directly.
    QFile cached(QDir(sharedCacheDir()).filePath(QStringLiteral("clips/%1.mp4").arg(key)));
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
    EXPECT_TRUE(cached.readAll() == QByteArray::fromStdString(first->body));

    // ffprobe reads it as an MP4 of the clip's minute of H.264.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile copy(folder.filePath(QStringLiteral("clip.mp4")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(first->body.data(), static_cast<qint64>(first->body.size()));
    // Closed before ffprobe runs, so that the buffered bytes are in the file by then.
    copy.close();
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("format=format_name,duration:stream=codec_name"), QStringLiteral("-of"),
                 QStringLiteral("default=noprint_wrappers=1"), copy.fileName()});
    // This also fails when ffprobe cannot be started, so the test needs it on the path.
    ASSERT_TRUE(probe.waitForFinished(30'000));
    const QString facts = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_TRUE(facts.contains(QStringLiteral("format_name=mov,mp4"))) << facts.toStdString();
    EXPECT_TRUE(facts.contains(QStringLiteral("codec_name=h264"))) << facts.toStdString();
    // Takes the text after "duration=" up to the end of that line: "duration=60.000000" gives
    // 60.0. If the entry is missing, the result is 0 and the check below fails.
    const double duration =
        facts.section(QStringLiteral("duration="), 1).section(QLatin1Char('\n'), 0, 0).toDouble();
    EXPECT_NEAR(duration, 60.0, 1.0) << facts.toStdString();

    // The fault switchboard covers the route: a status, and a body cut off halfway.
    ASSERT_EQ(
        m_client->Post("/admin/faults", R"({"route":"clipFile","fault":"status:503"})", "application/json")
            ->status,
        200);
    EXPECT_EQ(m_client->Get(path.c_str())->status, 503);
    // The second fault takes the place of the first on this route: the next request is no longer
    // answered with 503 but cut off.
    ASSERT_EQ(
        m_client->Post("/admin/faults", R"({"route":"clipFile","fault":"drop-mid"})", "application/json")
            ->status,
        200);
    std::size_t received = 0;
    // The bytes are counted as they arrive, because a request that fails has no response to read a
    // body from.
    const auto cut = m_client->Get(path.c_str(), [&](const char*, std::size_t length) {
        received += length;
        return true;
    });
    EXPECT_FALSE(cut) << "the connection closes before the promised length";
    EXPECT_EQ(received, first->body.size() / 2);
    // The service is shared, so a fault left behind would break the clip requests of other tests.
    ASSERT_EQ(m_client->Delete("/admin/faults")->status, 200);
    EXPECT_EQ(m_client->Get("/clips/no-such-clip.mp4")->status, 404);
}

// Checks the opposite direction to the other tests: not the answers the client reads, but the
// requests it writes.
TEST_F(SimServiceTest, ReadsTheBodiesTheClientsRequestRecordsWrite) {
    // Login: each case's body comes from the client's record as it goes on the wire.
    struct LoginCase {
        // Optional, so that a case can leave a field without a value and show what the client's
        // record then sends.
        std::optional<QString> email;
        std::optional<QString> password;
        int status;
        bool success;
    };
    // A wrong password is a well-formed request and is answered with 200 and success false. A
    // missing field makes the request itself bad, hence 400.
    const LoginCase logins[] = {
        {QString::fromLatin1(kDemoEmail), QString::fromLatin1(kDemoPassword), 200, true},
        {QString::fromLatin1(kDemoEmail), QStringLiteral("wrong"), 200, false},
        {QString::fromLatin1(kDemoEmail), std::nullopt, 400, false},
        {std::nullopt, QString::fromLatin1(kDemoPassword), 400, false},
    };
    for (const LoginCase& c : logins) {
        const std::string body = UserLoginRequestModel{c.email, c.password}.toJson().dump();
        const auto result = m_client->Post("/api/v1/Users/login", body, "application/json");
        ASSERT_TRUE(result) << body;
        EXPECT_EQ(result->status, c.status) << body;
        // Passes on the case's own status, because a 400 also carries a body that the client must
        // be able to read.
        const auto answer = read<UserLoginResponseModel>(result, c.status);
        ASSERT_TRUE(answer) << body;
        EXPECT_EQ(answer->success, c.success) << body;
        EXPECT_EQ(answer->model.has_value(), c.success) << body;
    }

    // A clip: the service takes the start and end the record carried, to the minute.
    const auto total = read<StreamDvrTotalRangeModel>(get("/api/v1/Stream/GetRecordedDvrInfo/cam-entrance"));
    ASSERT_TRUE(total && total->model);
    // Whole minutes again, so that the listed times can equal the requested ones.
    const qint64 end = *total->model->to / 60 * 60;
    const auto minute = [](qint64 seconds) {
        return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("ddMMyyyyHHmm"));
    };
    const auto post = [&](const StreamClipAddRequestModel& record) {
        return read<AddNewClipResponseModel>(m_client->Post("/api/v1/Stream/DownloadDvrClip/cam-entrance",
                                                            bearer(m_token), record.toJson().dump(),
                                                            "application/json"));
    };
    const auto withoutEnd = post(StreamClipAddRequestModel{minute(end - 600), std::nullopt});
    ASSERT_TRUE(withoutEnd);
    EXPECT_EQ(withoutEnd->success, false) << "an absent end is written as null and read as absent";
    // Nine minutes, with a start and an end that differ, so that swapped fields would show in the
    // two comparisons below.
    const auto created = post(StreamClipAddRequestModel{minute(end - 600), minute(end - 60)});
    ASSERT_TRUE(created);
    EXPECT_EQ(created->success, true);
    const auto listed =
        read<StreamClipListResponseModel>(get("/api/v1/Stream/DownloadRequest/cam-entrance?per_page=1000"));
    ASSERT_TRUE(listed && listed->model && !listed->model->isEmpty());
    const QString shown = QStringLiteral("dd.MM.yyyy HH:mm");
    EXPECT_EQ(listed->model->last().clipStartTime, QDateTime::fromSecsSinceEpoch(end - 600).toString(shown));
    EXPECT_EQ(listed->model->last().clipEndTime, QDateTime::fromSecsSinceEpoch(end - 60).toString(shown));
}

TEST_F(SimServiceTest, NeighbouringCamerasShowDifferentPictures) {
    const auto cameras = read<StreamListResponseModel>(get("/api/v1/Stream?per_page=1000"));
    ASSERT_TRUE(cameras && cameras->model);
    ASSERT_GE(cameras->model->size(), 4);
    // Kept in the order of the list, since neighbours there are what is compared.
    QVector<QImage> thumbnails;
    for (const auto& camera : *cameras->model) {
        const auto result = m_client->Get(QUrl(*camera.thumbnailUrl).path().toStdString().c_str());
        ASSERT_TRUE(result && result->status == 200) << camera.id->toStdString();
        // Decoded here and not compared as bytes, because two JPEG files of one picture can differ
        // in every byte.
        thumbnails.append(QImage::fromData(QByteArray::fromStdString(result->body), "JPEG"));
        ASSERT_FALSE(thumbnails.last().isNull()) << camera.id->toStdString();
    }
    // The top half holds no caption: what differs there is the picture itself.
    for (qsizetype i = 1; i < thumbnails.size(); ++i) {
        const QRect top(0, 0, thumbnails[i].width(), thumbnails[i].height() / 2);
        // The threshold lies well above zero, so that small differences from compression do not
        // pass for a different picture.
        EXPECT_GT(test::meanDifference(thumbnails[i - 1], thumbnails[i], top), 10.0)
            << cameras->model->at(i - 1).id->toStdString() << " and "
            << cameras->model->at(i).id->toStdString();
    }
}

TEST(SimServiceTokens, ATokenStopsWorkingWhenItsLifetimeEnds) {
    SimProcess sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--token-lifetime"), QStringLiteral("1")}));
    const auto client = sim.client();
    const auto token = loginDemo(*client);
    ASSERT_TRUE(token);
    // The token is issued for one second; it must be refused within a bounded wait, and a new login
    // gives a working one again.
    int status = 0;
    // Asks again every 100 ms until the token is refused, for at most ten seconds. This avoids a
    // fixed sleep that would have to guess the moment of expiry.
    for (QDeadlineTimer deadline(10'000); !deadline.hasExpired() && status != 401; QThread::msleep(100))
        status = client->Get("/api/v1/Category?per_page=1000", bearer(*token))->status;
    EXPECT_EQ(status, 401);
    const auto renewed = loginDemo(*client);
    ASSERT_TRUE(renewed);
    const auto answer = client->Get("/api/v1/Category?per_page=1000", bearer(*renewed));
    EXPECT_TRUE(answer->status == 200 || answer->status == 401)
        << "a one-second token may expire again at once";
}

// Carries a token from one process to the next, first with no secret given and then with the same
// secret given to both.
TEST(SimServiceTokens, TokensOfOneStartAreRefusedByTheNextUnlessTheSecretIsGiven) {
    std::string token;
    {
        // The inner block ends this process before the next one starts, as the destructor stops
        // it.
        SimProcess first;
        ASSERT_TRUE(first.start());
        token = loginDemo(*first.client()).value_or("");
    }
    SimProcess second;
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.client()->Get("/api/v1/Category", bearer(token))->status, 401)
        << "a random secret per start";

    // Given to both processes below; this shared value is what lets the second one check a token
    // it did not issue.
    const QStringList secret = {QStringLiteral("--jwt-secret"),
                                QStringLiteral("a-test-secret-of-32-characters!!")};
    {
        SimProcess first;
        ASSERT_TRUE(first.start(secret));
        token = loginDemo(*first.client()).value_or("");
    }
    SimProcess third;
    ASSERT_TRUE(third.start(secret));
    // The token is accepted by a process that has never seen the login, so its validity rests on
    // the secret and the lifetime and not on a stored session.
    EXPECT_EQ(third.client()->Get("/api/v1/Category", bearer(token))->status, 200);
}

TEST(SimServiceFaults, FlagsAndTheAdminEndpointInjectEachKind) {
    SimProcess sim;
    // Faults given as flags are active from the first request. The login route has none, so
    // signing in still works.
    ASSERT_TRUE(sim.start({QStringLiteral("--fault"), QStringLiteral("getCategories=status:503"),
                           QStringLiteral("--fault"), QStringLiteral("getKvkkText=malformed:string")}));
    const auto client = sim.client();
    const auto token = loginDemo(*client);
    ASSERT_TRUE(token);
    EXPECT_EQ(client->Get("/api/v1/Category", bearer(*token))->status, 503);
    // The quotes belong to the body: it is valid JSON, but a string where the client expects an
    // object.
    EXPECT_EQ(client->Get("/api/v1/Settings/TermOfUse")->body, "\"unexpected\"");

    struct Case {
        const char* fault;
        int status;
        const char* body; // nullptr: any
        bool readable;
    };
    // The readable column says whether the client's record can be made from the body. An injected
    // status or latency keeps the body readable; each malformed shape does not.
    const Case cases[] = {
        {"malformed:array", 200, "[]", false}, {"malformed:string", 200, "\"unexpected\"", false},
        {"malformed:empty", 200, "", false},   {"malformed:types", 200, nullptr, false},
        {"status:500", 500, nullptr, true},    {"latency:300", 200, nullptr, true},
    };
    for (const Case& c : cases) {
        const nlohmann::json rule = {{"route", "getStreams"}, {"fault", c.fault}};
        // Removes the previous row's fault first. Latency and answer are stored separately, so
        // without this the latency row would still answer with the 500 of the row before it.
        ASSERT_EQ(client->Delete("/admin/faults/getStreams")->status, 200);
        ASSERT_EQ(client->Post("/admin/faults", rule.dump(), "application/json")->status, 200) << c.fault;
        const auto result = client->Get("/api/v1/Stream?per_page=1000", bearer(*token));
        ASSERT_TRUE(result) << c.fault;
        EXPECT_EQ(result->status, c.status) << c.fault;
        if (c.body) {
            EXPECT_EQ(result->body, c.body) << c.fault;
        }
        // Parsed directly and not through read(), which would give up on the status 500 that one
        // row expects.
        EXPECT_EQ(StreamListResponseModel::fromJson(nlohmann::json::parse(result->body, nullptr, false))
                      .has_value(),
                  c.readable)
            << c.fault;
    }
    // A dropped connection gives the client no answer at all.
    ASSERT_EQ(
        client->Post("/admin/faults", R"({"route":"getStreams","fault":"drop"})", "application/json")->status,
        200);
    // The result itself is empty: there is no status to check, just a failed request.
    EXPECT_FALSE(client->Get("/api/v1/Stream?per_page=1000", bearer(*token)));
    // The wildcard covers routes without faults of their own; DELETE clears everything.
    ASSERT_EQ(
        client->Post("/admin/faults", R"([{"route":"*","fault":"status:502"}])", "application/json")->status,
        200);
    // The single-camera route has no fault of its own, so the wildcard applies. The rule was
    // posted as a list, which the endpoint accepts as well as a single object.
    EXPECT_EQ(client->Get("/api/v1/Stream/cam-entrance", bearer(*token))->status, 502);
    EXPECT_EQ(client->Post("/admin/faults", R"({"route":"getStreams","fault":"explode"})", "application/json")
                  ->status,
              400);
    // The answer is the list of the faults that remain, which is empty.
    EXPECT_EQ(client->Delete("/admin/faults")->body, "[]");
    EXPECT_EQ(client->Get("/api/v1/Stream?per_page=1000", bearer(*token))->status, 200);
    // This route was set to 503 by a flag at the start, so clearing covers flags as well as posted
    // faults.
    EXPECT_EQ(client->Get("/api/v1/Category", bearer(*token))->status, 200);
}

TEST(SimServiceStart, RefusesHostsOtherThanLoopback) {
    // Uses a bare QProcess, because SimProcess adds its own arguments and waits for a listening
    // line that must not appear here.
    QProcess process;
    process.start(simBinary(), {QStringLiteral("--host"), QStringLiteral("0.0.0.0")});
    // The program has to end by itself. If it accepted the host it would keep running, and this
    // wait would run out.
    ASSERT_TRUE(process.waitForFinished(10'000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("127.0.0.1 only"));
}

} // namespace
} // namespace merova::test
