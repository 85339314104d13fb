/*
 * Drives ApiService against a local recording HTTP server and checks both directions: the exact
 * request each operation sends, and which answers become a record. The fixture points the
 * process-wide settings and the token store at the test's own server and folder, so an operation
 * reads its base URL, language and token from there. Table-driven suites cover requests, complete
 * answers and stalled answers, while single tests cover redirects, cookies, caching, timeouts,
 * connection reuse and logging. Operations are coroutine tasks awaited with a bound, which gives
 * results two optional layers: the outer one for the wait, the inner one for the record.
 */
#include "recording_server.h"

#include "helpers/secure_storage_helper.h"
#include "services/api_service.h"
#include "services/service_network.h"
#include "utilities/app_constants.h"

#include "support/await_task.h"
#include "support/wait.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload must sit in the namespace
// of QByteArray. These macros open and close that namespace when Qt is built inside one and expand
// to nothing otherwise.
QT_BEGIN_NAMESPACE
// Readable failure messages for the recorded bytes.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toStdString() << '"';
}
QT_END_NAMESPACE

namespace merova {
namespace {

using testing::CannedResponse;
using testing::HeaderList;
using testing::RecordedRequest;
using testing::RecordingServer;

// Whether the operation gave a record (the outer optional is the bounded wait).
template <class R> bool gaveRecord(QCoro::Task<std::optional<R>> task) {
    // A false result can mean either that the wait ran out or that the operation ended without a
    // record. Tests that must tell the two apart call awaitTask() themselves and assert the outer
    // optional first.
    const auto result = test::awaitTask(std::move(task));
    return result && result->has_value();
}

// Headers outside this list, such as Host or User-Agent, come from the network stack and are left
// out of the comparison.
const QList<QByteArray> serviceHeaders = {"Accept", "Content-Type", "Authorization", "Content-Language"};

// The service's headers in the order they were sent, with their values.
HeaderList serviceHeadersOf(const RecordedRequest& request) {
    // Matching ignores case and stores the spelling from serviceHeaders, so the result compares
    // equal however the name was written on the wire. Order and repeats are kept: a header sent
    // twice appears twice and fails an equality check.
    HeaderList found;
    for (const auto& header : request.headers) {
        for (const auto& name : serviceHeaders) {
            if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                found.append({name, header.second});
        }
    }
    return found;
}

// Each test starts with a fresh store holding the token "tok-1", the language "tr", and a server
// that answers with a valid record unless told otherwise.
class ApiServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_storeDir.isValid());
        ASSERT_TRUE(SecureStorageHelper::initialize(m_storeDir.path()));
        SecureStorageHelper::saveValue(StoreKeys::userToken, QStringLiteral("tok-1"));
        // The server's address is known only at run time, so the base URL has to be set before an
        // operation is started.
        AppConstants::baseUrl = m_server.baseUrl();
        AppConstants::languageCode = QStringLiteral("tr");
        // Responses passed to enqueue() are used up first, one per request; this default answers
        // the rest. Tests that do not care about the answer therefore get a record.
        m_server.setDefaultResponse({200, R"({"success":true,"message":"ok"})"});
    }
    void TearDown() override {
        // The settings are static and would otherwise carry a dead server's address and a changed
        // language into the next test.
        AppConstants::resetForTests();
    }

    // Callers first assert that their operation gave a record, so at least one request has been
    // stored by the time the last one is returned. The count check then catches an extra request,
    // such as a retry.
    const RecordedRequest& onlyRequest() {
        EXPECT_EQ(m_server.requests().size(), 1);
        return m_server.requests().constLast();
    }

    // Members are destroyed in reverse order: the client goes first, then the server it talks to,
    // then the store's folder.
    QTemporaryDir m_storeDir;
    RecordingServer m_server;
    ApiService m_api;
};

struct OperationCase {
    const char* name;
    // The operations return different record types, so each case wraps its call in a lambda that
    // reduces the outcome to a bool through gaveRecord().
    std::function<bool(ApiService&)> call;
    QByteArray method;
    // The path is compared in its percent-encoded form, while the query pairs below are compared
    // decoded. That is why one expected path contains "%2F" and one expected query value contains
    // a bare "&".
    QByteArray path;
    HeaderList query;
    QByteArray body;
    // False for the operations that must leave out the Authorization header although the store
    // does hold a token.
    bool sendsToken;
};

// Makes a failing parameter show its case name instead of a dump of the struct's bytes.
void PrintTo(const OperationCase& c, std::ostream* os) {
    *os << c.name;
}

class ApiOperation : public ApiServiceTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(ApiOperation, SendsTheOperationsRequest) {
    const auto& c = GetParam();
    // The call is awaited to its end, so the request is fully recorded before it is inspected.
    ASSERT_TRUE(c.call(m_api));
    const auto& request = onlyRequest();
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.path, c.path);
    EXPECT_EQ(request.query, c.query);
    EXPECT_EQ(request.body, c.body);
    // The list is built in sending order, since serviceHeadersOf() keeps it: Accept, Content-Type,
    // Authorization if expected, then Content-Language. Moving an append here changes what the
    // test demands.
    HeaderList expected = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
    if (c.sendsToken)
        expected.append({QByteArray("Authorization"), QByteArray("Bearer tok-1")});
    expected.append({QByteArray("Content-Language"), QByteArray("tr")});
    EXPECT_EQ(serviceHeadersOf(request), expected);
}

// At namespace scope the lambdas below can use the id without capturing it. The expected paths
// spell out "cam-1" by hand, so they do not depend on the code that builds them.
const QString cam = QStringLiteral("cam-1");

// An empty category and "0" both mean no filter, so categoryId is absent; "12" adds it after
// per_page. The category "1&per_page=2" must arrive as one value, not as a second per_page. The
// stream id "../Users/login?x=1#f" must stay one path segment, so its slashes, question mark,
// equals sign and hash are encoded while the dots stay. The password p"ss shows that JSON escaping
// is applied to the body.
INSTANTIATE_TEST_SUITE_P(
    AllOperations, ApiOperation,
    ::testing::Values(
        OperationCase{"login",
                      [](ApiService& api) { return gaveRecord(api.login("a@b.test", "p\"ss")); },
                      "POST",
                      "/api/v1/Users/login",
                      {},
                      R"({"email":"a@b.test","password":"p\"ss"})",
                      false},
        OperationCase{"getCategories",
                      [](ApiService& api) { return gaveRecord(api.getCategories(1000)); },
                      "GET",
                      "/api/v1/Category",
                      {{"per_page", "1000"}},
                      "",
                      true},
        OperationCase{"getStreams without category",
                      [](ApiService& api) { return gaveRecord(api.getStreams(1000, "")); },
                      "GET",
                      "/api/v1/Stream",
                      {{"per_page", "1000"}},
                      "",
                      true},
        OperationCase{"getStreams with all categories",
                      [](ApiService& api) { return gaveRecord(api.getStreams(1000, "0")); },
                      "GET",
                      "/api/v1/Stream",
                      {{"per_page", "1000"}},
                      "",
                      true},
        OperationCase{"getStreams with category 12",
                      [](ApiService& api) { return gaveRecord(api.getStreams(1000, "12")); },
                      "GET",
                      "/api/v1/Stream",
                      {{"per_page", "1000"}, {"categoryId", "12"}},
                      "",
                      true},
        OperationCase{"getStreams with a category holding delimiters",
                      [](ApiService& api) { return gaveRecord(api.getStreams(1000, "1&per_page=2")); },
                      "GET",
                      "/api/v1/Stream",
                      {{"per_page", "1000"}, {"categoryId", "1&per_page=2"}},
                      "",
                      true},
        OperationCase{"getSingleStream",
                      [](ApiService& api) { return gaveRecord(api.getSingleStream(cam)); },
                      "GET",
                      "/api/v1/Stream/cam-1",
                      {},
                      "",
                      true},
        OperationCase{
            "getSingleStreamDvrRanges",
            [](ApiService& api) { return gaveRecord(api.getSingleStreamDvrRanges(cam, "05032024")); },
            "GET",
            "/api/v1/Stream/RecordedDvrRanges/cam-1",
            {{"dateFrom", "05032024"}},
            "",
            true},
        OperationCase{"getSingleStreamDvrRecordDates",
                      [](ApiService& api) { return gaveRecord(api.getSingleStreamDvrRecordDates(cam)); },
                      "GET",
                      "/api/v1/Stream/GetRecordedDvrInfo/cam-1",
                      {},
                      "",
                      true},
        OperationCase{"getStreamMonitoringInfo",
                      [](ApiService& api) { return gaveRecord(api.getStreamMonitoringInfo(cam)); },
                      "GET",
                      "/api/v1/Stream/StreamMonitoringInfo/cam-1",
                      {},
                      "",
                      true},
        OperationCase{"getClipList",
                      [](ApiService& api) { return gaveRecord(api.getClipList(cam)); },
                      "GET",
                      "/api/v1/Stream/DownloadRequest/cam-1",
                      {{"per_page", "1000"}},
                      "",
                      true},
        OperationCase{
            "addNewClip",
            [](ApiService& api) { return gaveRecord(api.addNewClip(cam, "050320241000", "050320241030")); },
            "POST",
            "/api/v1/Stream/DownloadDvrClip/cam-1",
            {},
            R"({"startDate":"050320241000","endDate":"050320241030"})",
            true},
        OperationCase{"startRecording",
                      [](ApiService& api) { return gaveRecord(api.startRecording(cam)); },
                      "PUT",
                      "/api/v1/Stream/StartRecording/cam-1",
                      {},
                      "",
                      true},
        OperationCase{"stopRecording",
                      [](ApiService& api) { return gaveRecord(api.stopRecording(cam)); },
                      "PUT",
                      "/api/v1/Stream/StopRecording/cam-1",
                      {},
                      "",
                      true},
        OperationCase{"startStreaming",
                      [](ApiService& api) { return gaveRecord(api.startStreaming(cam)); },
                      "PUT",
                      "/api/v1/Stream/ConnectStreaming/cam-1",
                      {},
                      "",
                      true},
        OperationCase{"stopStreaming",
                      [](ApiService& api) { return gaveRecord(api.stopStreaming(cam)); },
                      "PUT",
                      "/api/v1/Stream/DisconnectStreaming/cam-1",
                      {},
                      "",
                      true},
        OperationCase{"getKvkkText",
                      [](ApiService& api) { return gaveRecord(api.getKvkkText()); },
                      "GET",
                      "/api/v1/Settings/TermOfUse",
                      {},
                      "",
                      false},
        OperationCase{"stream id that tries to leave its segment",
                      [](ApiService& api) { return gaveRecord(api.getSingleStream("../Users/login?x=1#f")); },
                      "GET",
                      "/api/v1/Stream/..%2FUsers%2Flogin%3Fx%3D1%23f",
                      {},
                      "",
                      true}));

TEST_F(ApiServiceTest, CommandsSendNoBody) {
    ASSERT_TRUE(gaveRecord(m_api.startRecording(cam)));
    const auto& request = onlyRequest();
    EXPECT_TRUE(request.body.isEmpty());
    // The loop accepts a missing Content-Length as well as "0", as both mean an empty body. The
    // check after it rules out a chunked body, which would carry no length at all.
    for (const auto& length : request.values("Content-Length"))
        EXPECT_EQ(length, "0");
    EXPECT_TRUE(request.values("Transfer-Encoding").isEmpty());
}

// One answer from the server and whether it should come out as a record. The request side plays no
// part here.
struct AnswerCase {
    const char* name;
    CannedResponse response;
    bool givesRecord;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class ApiAnswer : public ApiServiceTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ApiAnswer, GivesARecordOnlyForA2xxObjectOfTheRightShape) {
    // Just one response is queued. A retry would get the default success answer and turn a failure
    // case into a record, so it would show up in both checks below.
    m_server.enqueue(GetParam().response);
    const auto result = test::awaitTask(m_api.getCategories(1000));
    // Asserted apart from the record, so that a wait that ran out does not pass as "no record".
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->has_value(), GetParam().givesRecord);
    EXPECT_EQ(m_server.requests().size(), 1);
}

// The cases bracket the accepted status range: 201 and 299 give a record, and 300 with the same
// body does not. A 2xx status is not enough by itself: the body must be one complete JSON object
// whose fields have the expected types. The model entry with the number 7 as its id is refused,
// while ReadsTheAnswerIntoTheRecord uses the string "7" and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Answers, ApiAnswer,
    ::testing::Values(AnswerCase{"401 with a record body", {401, R"({"success":true})"}, false},
                      AnswerCase{"500 with a record body", {500, R"({"success":true})"}, false},
                      AnswerCase{"500 with no body", {500, ""}, false},
                      AnswerCase{"404 with text", {404, "not found"}, false},
                      AnswerCase{"300 with a record body", {300, R"({"success":true})"}, false},
                      AnswerCase{"200 with an array", {200, R"([{"success":true}])"}, false},
                      AnswerCase{"200 with a bare string", {200, R"("success")"}, false},
                      AnswerCase{"200 with an empty body", {200, ""}, false},
                      AnswerCase{"200 with invalid JSON", {200, R"({"success":tru)"}, false},
                      AnswerCase{"200 with trailing garbage", {200, R"({"success":true} x)"}, false},
                      AnswerCase{"200 with null", {200, "null"}, false},
                      AnswerCase{"200 with an unreadable record", {200, R"({"model":[{"id":7}]})"}, false},
                      AnswerCase{"204 with no body", {204, ""}, false},
                      AnswerCase{"201 with a record", {201, R"({"success":true})"}, true},
                      AnswerCase{"299 with a record", {299, R"({"success":true})"}, true},
                      AnswerCase{"200 reset in the middle of the body",
                                 CannedResponse::resetAfter(R"({"success":true,"model":[)"), false}));

TEST_F(ApiServiceTest, AFailureAnswerIsARecord) {
    m_server.enqueue({200, R"({"success":false,"errorMessage":"x"})"});
    const auto result = test::awaitTask(m_api.stopStreaming(cam));
    // A refusal by the service is data for the caller, unlike a transport or parse failure, which
    // leaves the inner optional empty.
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->success, false);
    EXPECT_EQ((*result)->errorMessage, QStringLiteral("x"));
    // A field missing from the JSON stays unset instead of becoming an empty string, so callers
    // can tell the two apart.
    EXPECT_FALSE((*result)->message.has_value());
}

TEST_F(ApiServiceTest, ReadsTheAnswerIntoTheRecord) {
    m_server.enqueue({200, R"({"success":true,"model":[{"id":"7","name":"Bahçe"}],"pageSize":1000})"});
    const auto result = test::awaitTask(m_api.getCategories(1000));
    ASSERT_TRUE(result && *result && (*result)->model);
    ASSERT_EQ((*result)->model->size(), 1);
    // The name has a non-ASCII letter, so this also checks that the body is decoded as UTF-8.
    EXPECT_EQ((*result)->model->at(0).name, QStringLiteral("Bahçe"));
    EXPECT_EQ((*result)->pageSize, 1000);
}

TEST_F(ApiServiceTest, LanguageAndTokenAreReadAtEachCall) {
    ASSERT_TRUE(gaveRecord(m_api.getSingleStream(cam)));
    // The same ApiService object is used for all three calls, so a value cached at construction or
    // at the first call would fail the checks below.
    AppConstants::languageCode = QStringLiteral("en");
    SecureStorageHelper::saveValue(StoreKeys::userToken, QStringLiteral("tok-2"));
    ASSERT_TRUE(gaveRecord(m_api.getSingleStream(cam)));
    SecureStorageHelper::deleteValue(StoreKeys::userToken);
    ASSERT_TRUE(gaveRecord(m_api.getSingleStream(cam)));

    // Each call was awaited before the next one began, so the indexes follow the order of the
    // calls.
    const auto& requests = m_server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].values("Content-Language"), QList<QByteArray>{"tr"});
    EXPECT_EQ(requests[0].values("Authorization"), QList<QByteArray>{"Bearer tok-1"});
    EXPECT_EQ(requests[1].values("Content-Language"), QList<QByteArray>{"en"});
    EXPECT_EQ(requests[1].values("Authorization"), QList<QByteArray>{"Bearer tok-2"});
    // Without a stored token the header is still sent, with nothing after "Bearer".
    EXPECT_EQ(requests[2].values("Authorization"), QList<QByteArray>{"Bearer"});
}

TEST_F(ApiServiceTest, NoCookieCarriesOverBetweenOperations) {
    CannedResponse withCookie(200, R"({"success":true})");
    // Path=/ matches the next request too, so a client that kept cookies would send this one back.
    withCookie.headers.append({QByteArray("Set-Cookie"), QByteArray("session=abc; Path=/")});
    m_server.enqueue(withCookie);
    ASSERT_TRUE(gaveRecord(m_api.getKvkkText()));
    ASSERT_TRUE(gaveRecord(m_api.getKvkkText()));
    ASSERT_EQ(m_server.requests().size(), 2);
    EXPECT_TRUE(m_server.requests()[1].values("Cookie").isEmpty());
}

TEST_F(ApiServiceTest, FollowsRedirects) {
    // The two queued answers are used in order: the redirect for the first request, the record for
    // the one that follows it. The operation must report the final answer, hence the check on
    // "moved".
    m_server.enqueue(CannedResponse::redirect("/api/v1/Elsewhere"));
    m_server.enqueue({200, R"({"success":true,"message":"moved"})"});
    const auto result = test::awaitTask(m_api.getKvkkText());
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->message, QStringLiteral("moved"));
    ASSERT_EQ(m_server.requests().size(), 2);
    EXPECT_EQ(m_server.requests()[1].path, "/api/v1/Elsewhere");
}

TEST_F(ApiServiceTest, DotSegmentIdsAreNotSent) {
    // Percent-encoding cannot protect these ids: dots are unreserved characters, and URL handling
    // resolves "." and ".." as path steps. The operation therefore ends without a record before
    // anything is sent.
    EXPECT_FALSE(gaveRecord(m_api.getSingleStream("..")));
    EXPECT_FALSE(gaveRecord(m_api.startRecording(".")));
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(ApiServiceTest, OperationsInFlightTogetherEachGetTheirAnswer) {
    // All three tasks are created before the first one is awaited, so their requests can overlap.
    // gaveRecord() takes its task by value, which is why each is moved into it.
    auto first = m_api.getSingleStream("a");
    auto second = m_api.getStreamMonitoringInfo("b");
    auto third = m_api.getClipList("c");
    EXPECT_TRUE(gaveRecord(std::move(first)));
    EXPECT_TRUE(gaveRecord(std::move(second)));
    EXPECT_TRUE(gaveRecord(std::move(third)));
    EXPECT_EQ(m_server.requests().size(), 3);
}

TEST_F(ApiServiceTest, ConnectionRefusedGivesNoRecord) {
    quint16 closedPort = 0;
    {
        // Listening on port 0 lets the system choose a free port. Closing the probe at the end of
        // the block leaves a port number that nobody listens on.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    AppConstants::baseUrl = QStringLiteral("http://127.0.0.1:%1/api/v1/").arg(closedPort);
    const auto result = test::awaitTask(m_api.login("a@b.test", "secret"));
    // The operation has to end by itself within the wait; a refused connection must not look like
    // a hang.
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
}

// No expected result is stored, because every stalled answer has to end the same way: without a
// record.
struct StalledAnswerCase {
    const char* name;
    CannedResponse response;
};

void PrintTo(const StalledAnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class ApiStalledAnswer : public ApiServiceTest, public ::testing::WithParamInterface<StalledAnswerCase> {};

// A service that takes the request and then goes quiet must not hold the caller (and its progress
// dialog) for ever: the operation ends without a record once the transfer timeout passes. The wait
// is far shorter than the default limit, so only the lowered limit can end it in time.
TEST_P(ApiStalledAnswer, EndsWithoutARecordAfterTheTransferTimeout) {
    // Set as the default instead of queued, because two operations are about to meet the same
    // stall.
    m_server.setDefaultResponse(GetParam().response);
    ApiService impatient(std::chrono::milliseconds(300));
    // A read and a command are started together, so their limits run side by side instead of one
    // after the other.
    auto categories = impatient.getCategories(1000);
    auto command = impatient.startRecording(cam);
    // The wait of 10,000 ms lies between the lowered limit of 300 ms and the default of 30,000 ms.
    const auto categoriesResult = test::awaitTask(std::move(categories), 10000);
    const auto commandResult = test::awaitTask(std::move(command), 10000);
    ASSERT_TRUE(categoriesResult.has_value());
    ASSERT_TRUE(commandResult.has_value());
    EXPECT_FALSE(categoriesResult->has_value());
    EXPECT_FALSE(commandResult->has_value());
    // One request for each operation: a timeout is not followed by another attempt.
    EXPECT_EQ(m_server.requests().size(), 2);
}

// The second case has already delivered a success status and part of the body, which shows that
// the limit also covers a transfer that stops halfway and that the partial JSON is not taken for a
// record.
INSTANTIATE_TEST_SUITE_P(StalledAnswers, ApiStalledAnswer,
                         ::testing::Values(StalledAnswerCase{"no answer at all", CannedResponse::silence()},
                                           StalledAnswerCase{
                                               "status 200, then the body stops",
                                               CannedResponse::stallAfter(R"({"success":true,"model":[)")}));

TEST_F(ApiServiceTest, RequestsCarryTheDefaultTransferTimeout) {
    QList<int> timeouts;
    // ApiService does not expose its replies, so the test listens on the thread's shared manager
    // and reads the limit from the request attached to each finished reply.
    const QMetaObject::Connection watch = QObject::connect(
        &serviceNetwork(), &QNetworkAccessManager::finished,
        [&timeouts](QNetworkReply* reply) { timeouts.append(reply->request().transferTimeout()); });
    const bool gave = gaveRecord(m_api.getCategories(1000));
    // The manager outlives this test and the lambda refers to a local list, so the connection is
    // cut before the ASSERT, which could return early.
    QObject::disconnect(watch);
    ASSERT_TRUE(gave);
    // Comparing the whole list also checks that the operation used this manager for exactly one
    // request.
    EXPECT_EQ(timeouts, QList<int>{30000});
}

TEST_F(ApiServiceTest, ConsecutiveOperationsShareOneConnection) {
    m_server.setKeepAlive(true);
    ASSERT_TRUE(gaveRecord(m_api.getCategories(1000)));
    // A second, temporary ApiService is used on purpose: the connection must belong to the shared
    // manager, not to one service object. The temporary lives until the end of the full
    // expression, so it is still there while its task is awaited.
    ASSERT_TRUE(gaveRecord(ApiService().getStreams(1000, "")));
    ASSERT_TRUE(gaveRecord(m_api.startRecording(cam)));
    ASSERT_EQ(m_server.requests().size(), 3);
    EXPECT_EQ(m_server.acceptedConnections(), 1);
    // The client's port identifies its end of the connection, so equal ports on the first and last
    // request confirm the reuse.
    EXPECT_EQ(m_server.requests()[0].peerPort, m_server.requests()[2].peerPort);
}

// The connection is shared; what the service said on it is not: no cookie is sent back and no
// answer is kept to be revalidated or replayed, however cacheable the service calls it.
TEST_F(ApiServiceTest, NoCookieOrCachedAnswerCarriesOverOnASharedConnection) {
    m_server.setKeepAlive(true);
    CannedResponse first(200, R"({"success":true,"message":"first"})");
    // The answer is marked fresh for an hour and has two validators. A cache would have replayed
    // it without a request, or sent If-Modified-Since or If-None-Match.
    first.headers = {{"Set-Cookie", "session=abc; Path=/"},
                     {"Cache-Control", "public, max-age=3600"},
                     {"Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT"},
                     {"ETag", "\"v1\""}};
    m_server.enqueue(first);
    m_server.enqueue({200, R"({"success":true,"message":"second"})"});

    ASSERT_TRUE(gaveRecord(m_api.getKvkkText()));
    const auto second = test::awaitTask(m_api.getKvkkText());
    ASSERT_TRUE(second && *second);
    // The message tells a fresh answer from a replayed one, because the two queued bodies differ
    // just there.
    EXPECT_EQ((*second)->message, QStringLiteral("second"));
    ASSERT_EQ(m_server.requests().size(), 2);
    EXPECT_EQ(m_server.acceptedConnections(), 1);
    for (const char* header : {"Cookie", "If-Modified-Since", "If-None-Match"})
        EXPECT_TRUE(m_server.requests()[1].values(header).isEmpty()) << header;
}

TEST(ServiceNetworkTest, EachThreadHasItsOwnManagerReleasedWhenTheThreadEnds) {
    QNetworkAccessManager* const mainManager = &serviceNetwork();
    EXPECT_EQ(&serviceNetwork(), mainManager);

    // The raw pointer is kept for comparing addresses; the QPointer turns null when the manager is
    // destroyed.
    QNetworkAccessManager* workerManager = nullptr;
    QPointer<QNetworkAccessManager> workerWatch;
    bool sameOnWorker = false;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        workerManager = &serviceNetwork();
        workerWatch = workerManager;
        sameOnWorker = &serviceNetwork() == workerManager;
    }));
    worker->start();
    // The worker writes to locals captured by reference, so they are read only after the thread
    // has finished.
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_TRUE(sameOnWorker);
    // Just the address is compared here, since the object may already be gone.
    EXPECT_NE(workerManager, mainManager);
    // Polled, so the release may complete a little after wait() returns.
    EXPECT_TRUE(test::waitUntil([&] { return workerWatch.isNull(); }, 5000));
    EXPECT_EQ(&serviceNetwork(), mainManager);
}

// Collects what is logged in the service client's category while it lives.
class ApiLogCapture {
public:
    ApiLogCapture() {
        // The lines are static, so leftovers from an earlier capture are dropped before the
        // handler is installed.
        s_lines.clear();
        m_previous = qInstallMessageHandler(&ApiLogCapture::handle);
    }
    ~ApiLogCapture() { qInstallMessageHandler(m_previous); }
    // A copy would restore the previous handler a second time, so copying is ruled out.
    ApiLogCapture(const ApiLogCapture&) = delete;
    ApiLogCapture& operator=(const ApiLogCapture&) = delete;

    static const QStringList& lines() { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (context.category && QByteArray(context.category) == "merova.api")
            s_lines.append(message);
    }

    // The message handler is a plain function pointer without a context argument, so it can reach
    // the lines only through static storage. Captures must therefore not overlap.
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

TEST_F(ApiServiceTest, LogsNothingUnlessItsCategoryIsSwitchedOn) {
    struct Case {
        const char* rules;
        qsizetype lines;
    };
    // With no rules the category stays silent. The exact rule and the wildcard must each yield one
    // line for the one operation.
    for (const Case& c : {Case{"", 0}, Case{"merova.api.debug=true", 1}, Case{"merova.*.debug=true", 1}}) {
        SCOPED_TRACE(c.rules);
        QLoggingCategory::setFilterRules(QString::fromLatin1(c.rules));
        ApiLogCapture capture;
        const bool gave = gaveRecord(m_api.getCategories(1000));
        // Filter rules are process-wide, so they are reset before the ASSERTs that could leave the
        // loop early.
        QLoggingCategory::setFilterRules(QString());
        ASSERT_TRUE(gave);
        ASSERT_EQ(capture.lines().size(), c.lines) << capture.lines().join(QLatin1Char('\n')).toStdString();
        // The line must identify the operation and the HTTP status but must not contain the stored
        // token.
        if (c.lines > 0) {
            EXPECT_TRUE(capture.lines()[0].contains(QLatin1String("getCategories")));
            EXPECT_TRUE(capture.lines()[0].contains(QLatin1String("200")));
            EXPECT_FALSE(capture.lines()[0].contains(QLatin1String("tok-1")));
        }
    }
}

} // namespace
} // namespace merova
