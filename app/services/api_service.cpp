/*
 * Turns each service operation into one ServiceRequest and its answer into a typed record. An
 * operation sets the verb and path and, where needed, the query, body or stream id, then passes
 * the request to fetch(), the four camera commands by way of command(). fetch() adds the time
 * limit and starts fetchRecord(), which awaits sendServiceRequest() and has the record parse the
 * bytes. When no body comes back, the caller gets nullopt.
 */
#include "services/api_service.h"

#include "models/http/post/stream_clip_add_request_model.h"
#include "models/http/post/user_login_request_model.h"
#include "services/service_request.h"
#include "utilities/app_constants.h"

#include <nlohmann/json.hpp>

namespace merova {

namespace {

// The callers pass string literals for the operation and the verb, so both stay valid however long
// the request is under way.
ServiceRequest request(const char* operation, const char* verb, const QString& path) {
    ServiceRequest request;
    request.operation = operation;
    request.verb = verb;
    request.path = path;
    return request;
}

ServiceRequest streamRequest(const char* operation, const char* verb, const QString& path, QString streamId) {
    ServiceRequest result = request(operation, verb, path);
    result.streamId = std::move(streamId);
    return result;
}

// The request is taken by value, so the coroutine's frame owns it across the suspension. A missing
// body ends here unparsed; otherwise the result is whatever Record::fromBytes() makes of the
// bytes.
template <class Record> QCoro::Task<std::optional<Record>> fetchRecord(ServiceRequest request) {
    const auto body = co_await sendServiceRequest(std::move(request));
    if (!body)
        co_return std::nullopt;
    co_return Record::fromBytes(*body);
}

// Texts that did not come from JSON may hold broken UTF-16; replace rather than throw.
QByteArray jsonBody(const nlohmann::ordered_json& json) {
    // The -1 writes compact JSON without line breaks, and false leaves non-ASCII letters as UTF-8
    // where true would write them as escapes.
    return QByteArray::fromStdString(
        json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace

// Not a coroutine: it reads this client's settings before returning, so the operation's coroutine
// never touches the client after its first suspension.
template <class Record> QCoro::Task<std::optional<Record>> ApiService::fetch(ServiceRequest request) const {
    request.transferTimeout = m_transferTimeout;
    return fetchRecord<Record>(std::move(request));
}

QCoro::Task<std::optional<UserLoginResponseModel>> ApiService::login(QString email, QString password) {
    auto call = request("login", "POST", AppConstants::loginPath);
    call.body = jsonBody(UserLoginRequestModel{std::move(email), std::move(password)}.toJson());
    // A login has to work with no token stored yet, so it must not depend on one.
    call.sendsToken = false;
    co_return co_await fetch<UserLoginResponseModel>(std::move(call));
}

// One request is made and no page number is sent, so the caller has to pass a perPage large enough
// for all the entries it wants.
QCoro::Task<std::optional<CategoryResponseModel>> ApiService::getCategories(int perPage) {
    auto call = request("getCategories", "GET", AppConstants::categoryPath);
    call.query = {{QStringLiteral("per_page"), QString::number(perPage)}};
    co_return co_await fetch<CategoryResponseModel>(std::move(call));
}

// With perPage 20 and category "7" the query is per_page=20 and categoryId=7; with an empty
// category or "0" it is per_page=20 alone, which sets no filter.
QCoro::Task<std::optional<StreamListResponseModel>> ApiService::getStreams(int perPage, QString categoryId) {
    auto call = request("getStreams", "GET", AppConstants::streamPath);
    call.query = {{QStringLiteral("per_page"), QString::number(perPage)}};
    // "0" is the drop-down's "all categories" entry.
    if (!categoryId.isEmpty() && categoryId != QLatin1String("0"))
        call.query.append({QStringLiteral("categoryId"), categoryId});
    co_return co_await fetch<StreamListResponseModel>(std::move(call));
}

QCoro::Task<std::optional<StreamResponseModel>> ApiService::getSingleStream(QString streamId) {
    co_return co_await fetch<StreamResponseModel>(
        streamRequest("getSingleStream", "GET", AppConstants::streamPath, std::move(streamId)));
}

QCoro::Task<std::optional<DvrDailyResponseModel>> ApiService::getSingleStreamDvrRanges(QString streamId,
                                                                                       QString day) {
    auto call = streamRequest("getSingleStreamDvrRanges", "GET", AppConstants::recordedDvrRangesPath,
                              std::move(streamId));
    // The day is passed on as it comes, so the caller must already have it in the form the service
    // reads.
    call.query = {{QStringLiteral("dateFrom"), day}};
    co_return co_await fetch<DvrDailyResponseModel>(std::move(call));
}

QCoro::Task<std::optional<StreamDvrTotalRangeModel>>
ApiService::getSingleStreamDvrRecordDates(QString streamId) {
    co_return co_await fetch<StreamDvrTotalRangeModel>(streamRequest(
        "getSingleStreamDvrRecordDates", "GET", AppConstants::recordedDvrInfoPath, std::move(streamId)));
}

QCoro::Task<std::optional<StreamMonitoringInfoModel>> ApiService::getStreamMonitoringInfo(QString streamId) {
    co_return co_await fetch<StreamMonitoringInfoModel>(streamRequest(
        "getStreamMonitoringInfo", "GET", AppConstants::streamMonitoringInfoPath, std::move(streamId)));
}

QCoro::Task<std::optional<StreamClipListResponseModel>> ApiService::getClipList(QString streamId) {
    auto call = streamRequest("getClipList", "GET", AppConstants::downloadRequestPath, std::move(streamId));
    // The page size is fixed and no second page is requested: the caller gets what the service
    // puts on this one page.
    call.query = {{QStringLiteral("per_page"), QStringLiteral("1000")}};
    co_return co_await fetch<StreamClipListResponseModel>(std::move(call));
}

QCoro::Task<std::optional<AddNewClipResponseModel>> ApiService::addNewClip(QString streamId, QString start,
                                                                           QString end) {
    // Start and end go into the body as the strings given, so their form and order are up to the
    // caller.
    StreamClipAddRequestModel body;
    body.startDate = std::move(start);
    body.endDate = std::move(end);
    auto call = streamRequest("addNewClip", "POST", AppConstants::downloadDvrClipPath, std::move(streamId));
    call.body = jsonBody(body.toJson());
    co_return co_await fetch<AddNewClipResponseModel>(std::move(call));
}

QCoro::Task<std::optional<GenericApiResponseModel>> ApiService::startRecording(QString streamId) {
    return command("startRecording", AppConstants::startRecordingPath, std::move(streamId));
}

QCoro::Task<std::optional<GenericApiResponseModel>> ApiService::stopRecording(QString streamId) {
    return command("stopRecording", AppConstants::stopRecordingPath, std::move(streamId));
}

QCoro::Task<std::optional<GenericApiResponseModel>> ApiService::startStreaming(QString streamId) {
    return command("startStreaming", AppConstants::connectStreamingPath, std::move(streamId));
}

QCoro::Task<std::optional<GenericApiResponseModel>> ApiService::stopStreaming(QString streamId) {
    return command("stopStreaming", AppConstants::disconnectStreamingPath, std::move(streamId));
}

// Like its four callers this is a plain function, not a coroutine: it hands back the task fetch()
// has made, so the client is read only during the call. The PUT carries no body; the path alone
// tells the commands apart.
QCoro::Task<std::optional<GenericApiResponseModel>> ApiService::command(const char* operation, QString path,
                                                                        QString streamId) const {
    return fetch<GenericApiResponseModel>(streamRequest(operation, "PUT", path, std::move(streamId)));
}

QCoro::Task<std::optional<KvkkResponseModel>> ApiService::getKvkkText() {
    auto call = request("getKvkkText", "GET", AppConstants::termOfUsePath);
    // Sent without the token, so the text can be requested before a login too.
    call.sendsToken = false;
    co_return co_await fetch<KvkkResponseModel>(std::move(call));
}

} // namespace merova
