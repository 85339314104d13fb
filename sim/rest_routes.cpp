/*
 * Answers the client's REST calls from the shared state, in the client's own record types.
 * registerOn turns one table into httplib routes and puts a token check around those that need it,
 * then the fault hook around both. A handler typically looks up the camera named in the path,
 * answers 404 if there is none, and sends an envelope with the result. Malformed requests get an
 * HTTP error through sendError, while a well-formed request that is refused, such as a wrong
 * password or an unusable clip time, gets an envelope marked as unsuccessful with a text in the
 * request's language.
 */
#include "sim/rest_routes.h"

#include "models/http/get/add_new_clip_response_model.h"
#include "models/http/get/category_response_model.h"
#include "models/http/get/dvr_daily_response_model.h"
#include "models/http/get/generic_api_response_model.h"
#include "models/http/get/kvkk_response_model.h"
#include "models/http/get/stream_clip_list_response_model.h"
#include "models/http/get/stream_dvr_total_range_model.h"
#include "models/http/get/stream_list_response_model.h"
#include "models/http/get/stream_monitoring_info_model.h"
#include "models/http/get/stream_response_model.h"
#include "models/http/get/user_login_response_model.h"
#include "models/http/post/stream_clip_add_request_model.h"
#include "models/http/post/user_login_request_model.h"
#include "sim/http_answers.h"
#include "sim/local_time.h"
#include "utilities/app_constants.h"

#include <QDateTime>
#include <QTimeZone>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace merova::sim {
namespace {

// Compared with a strict "greater than", so a clip of exactly 10800 seconds is still accepted.
constexpr std::int64_t kMaxClipSeconds = 3 * 3600;
// The service's base below its origin; the client's base URL setting ends with the same.
constexpr auto kApiBase = "/api/v1/";
// Captures a single path segment, the camera id that handlers read with pathArgument.
constexpr auto kIdSegment = "/([^/]+)";

std::int64_t nowSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

// Page size from "per_page" (1 to 1000, default 10) and page from "page" (default 1).
struct Paging {
    qint64 size = 10;
    qint64 number = 1;

    // An absent parameter reads as an empty text, fails to parse and leaves the default. Sizes out
    // of range are pulled in, 0 to 1 and 5000 to 1000, while a page below 1 is ignored and stays
    // 1. A size of at least 1 also keeps the division in fill() valid.
    static Paging from(const httplib::Request& request) {
        Paging paging;
        bool ok = false;
        const qint64 size = QString::fromStdString(request.get_param_value("per_page")).toLongLong(&ok);
        if (ok)
            paging.size = std::clamp<qint64>(size, 1, 1000);
        const qint64 number = QString::fromStdString(request.get_param_value("page")).toLongLong(&ok);
        if (ok && number > 0)
            paging.number = number;
        return paging;
    }

    // With 25 items and a size of 10, page 3 starts at 20 and holds the last 5, since mid() stops
    // at the end; page 4 would start at 30 and is empty, not an error.
    template <class T> QVector<T> page(const QVector<T>& all) const {
        const qint64 first = (number - 1) * size;
        return first >= all.size() ? QVector<T>{} : all.mid(first, size);
    }

    // `count` is the number of items before paging. The page count is rounded up: 25 items at size
    // 10 give (25 + 9) / 10 = 3 pages, and no items give 0.
    void fill(ListPaging& record, qint64 count) const {
        record.pageSize = size;
        record.pageNumber = number;
        record.itemsCount = count;
        record.pageCount = (count + size - 1) / size;
    }
};

// The request's body read with the client's own record of it; none when it is not that record.
template <class Record> std::optional<Record> readBody(const httplib::Request& request) {
    // With exceptions switched off, broken JSON becomes a discarded value instead of throwing out
    // of the handler; fromJson then gets that value to judge.
    return Record::fromJson(nlohmann::json::parse(request.body, nullptr, false));
}

// A fixed status brings its own name, returned as it is in either language. Otherwise the name
// follows from the time, and whatever is not ready reads as processing.
QString clipStatusName(const Clip& clip, std::int64_t now, Language language) {
    if (clip.fixedStatus)
        return clip.fixedStatusName;
    return textOf(clip.statusAt(now) == clip_status::kReady ? Text::ClipReady : Text::ClipProcessing,
                  language);
}

} // namespace

// The start time is the fixed point for the dates in the camera and category records, so they stay
// the same from one request to the next.
RestRoutes::RestRoutes(State state, std::int64_t startedAt) : m_state(state), m_startedAt(startedAt) {}

void RestRoutes::registerOn(httplib::Server& server, FaultRoutes& faults) {
    enum class Method { Get, Post, Put };
    enum class Access { Open, Token };
    // One row of the table. `perCamera` appends the id segment to the path, which lets streamPath
    // serve both the list and the single camera; `operation` is the name under which the fault
    // hook knows the route.
    struct Route {
        Method method;
        const QString& path;
        bool perCamera;
        const char* operation;
        Access access;
        Handler handler;
    };
    // The handlers capture `this`, so this object must live as long as the server can call them.
    const auto bind = [this](void (RestRoutes::*member)(const httplib::Request&, httplib::Response&)) {
        return Handler([this, member](const httplib::Request& request, httplib::Response& response) {
            (this->*member)(request, response);
        });
    };
    // The four PUT routes share one member function and differ only in the command captured here.
    const auto commandOf = [this](Command command) {
        return Handler([this, command](const httplib::Request& request, httplib::Response& response) {
            this->command(command, request, response);
        });
    };
    using C = AppConstants;
    // The single camera comes last: its pattern would also take the other paths' first segment.
    const Route routes[] = {
        {Method::Post, C::loginPath, false, "login", Access::Open, bind(&RestRoutes::login)},
        {Method::Get, C::termOfUsePath, false, "getKvkkText", Access::Open, bind(&RestRoutes::termsOfUse)},
        {Method::Get, C::categoryPath, false, "getCategories", Access::Token, bind(&RestRoutes::categories)},
        {Method::Get, C::streamPath, false, "getStreams", Access::Token, bind(&RestRoutes::streams)},
        {Method::Get, C::recordedDvrRangesPath, true, "getSingleStreamDvrRanges", Access::Token,
         bind(&RestRoutes::dayRanges)},
        {Method::Get, C::recordedDvrInfoPath, true, "getSingleStreamDvrRecordDates", Access::Token,
         bind(&RestRoutes::totalRange)},
        {Method::Get, C::streamMonitoringInfoPath, true, "getStreamMonitoringInfo", Access::Token,
         bind(&RestRoutes::monitoring)},
        {Method::Get, C::downloadRequestPath, true, "getClipList", Access::Token,
         bind(&RestRoutes::clipList)},
        {Method::Post, C::downloadDvrClipPath, true, "addNewClip", Access::Token,
         bind(&RestRoutes::createClip)},
        {Method::Put, C::connectStreamingPath, true, "startStreaming", Access::Token,
         commandOf(Command::StartStreaming)},
        {Method::Put, C::disconnectStreamingPath, true, "stopStreaming", Access::Token,
         commandOf(Command::StopStreaming)},
        {Method::Put, C::startRecordingPath, true, "startRecording", Access::Token,
         commandOf(Command::StartRecording)},
        {Method::Put, C::stopRecordingPath, true, "stopRecording", Access::Token,
         commandOf(Command::StopRecording)},
        {Method::Get, C::streamPath, true, "getSingleStream", Access::Token, bind(&RestRoutes::singleStream)},
    };
    for (const Route& route : routes) {
        // A copy, because the table is const and the handler is moved into its wrappers below.
        Handler handler = route.handler;
        if (route.access == Access::Token) {
            // The check runs at each request, before the inner handler sees it. The account found
            // is not passed on, so the handlers answer alike for each account that gets through.
            handler = [this, inner = std::move(handler)](const httplib::Request& request,
                                                         httplib::Response& response) {
                if (authorize(request))
                    inner(request, response);
                else
                    sendError(response, 401, Text::Unauthorized, languageOf(request));
            };
        }
        // Wrapped last, so the token check is already part of the handler that the hook receives.
        handler = faults.hooked(QString::fromLatin1(route.operation), std::move(handler));
        // kApiBase ends with a slash and kIdSegment begins with one, so the path constants are
        // joined as they are.
        const std::string pattern = kApiBase + route.path.toStdString() + (route.perCamera ? kIdSegment : "");
        switch (route.method) {
        case Method::Get:
            server.Get(pattern, std::move(handler));
            break;
        case Method::Post:
            server.Post(pattern, std::move(handler));
            break;
        case Method::Put:
            server.Put(pattern, std::move(handler));
            break;
        }
    }
}

// Gives the account behind the request's bearer token, or none if the header, the token or the
// account is missing or not accepted.
std::optional<Account> RestRoutes::authorize(const httplib::Request& request) const {
    const std::string header = request.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "starts with" test. An absent header is an empty string and fails it too.
    if (header.rfind(prefix, 0) != 0)
        return std::nullopt;
    const auto subject =
        m_state.tokens.verify(QString::fromStdString(header.substr(prefix.size())), nowSeconds());
    // The subject is looked up at each request, so a verified token is not enough when the account
    // book has no such account.
    return subject ? m_state.accounts.find(*subject) : std::nullopt;
}

void RestRoutes::login(const httplib::Request& request, httplib::Response& response) {
    const Language language = languageOf(request);
    const auto body = readBody<UserLoginRequestModel>(request);
    // A body that cannot be read or lacks a field is a bad request; wrong values in a complete
    // body are handled below.
    if (!body || !body->email || !body->password) {
        sendError(response, 400, Text::BadRequest, language);
        return;
    }
    const auto account = m_state.accounts.authenticate(*body->email, *body->password);
    if (!account) {
        // Wrong credentials are a valid question with a negative answer, hence an envelope and not
        // an HTTP error.
        send(response, envelope<UserLoginResponseModel>(false, std::nullopt,
                                                        textOf(Text::InvalidCredentials, language)));
        return;
    }
    auto record =
        envelope<UserLoginResponseModel>(true, textOf(Text::LoginSucceeded, language), std::nullopt);
    // The token is issued for the user id, the same key that authorize later looks up.
    record.model = UserLoginResponseModel::Model{account->userId, account->firstName, account->lastName,
                                                 m_state.tokens.issue(account->userId, nowSeconds()),
                                                 m_state.urls.avatar(account->userId)};
    send(response, record);
}

void RestRoutes::termsOfUse(const httplib::Request& request, httplib::Response& response) {
    // Any language other than Turkish gets the English text.
    const bool turkish = languageOf(request) == Language::Turkish;
    auto record = envelope<KvkkResponseModel>(true, std::nullopt, std::nullopt);
    record.model = KvkkResponseModel::Model{QStringLiteral("KVKK"), turkish ? m_state.catalog.termsOfUseTr
                                                                            : m_state.catalog.termsOfUseEn};
    send(response, record);
}

void RestRoutes::categories(const httplib::Request& request, httplib::Response& response) {
    // Thirty days before the service started, used for both dates of each category.
    const QString date = formatLocalIso(m_startedAt - 30 * 86400);
    QVector<CategoryResponseModel::Model> all;
    for (const auto& category : m_state.catalog.categories) {
        // Counts the category's cameras as the registry lists them now; the paging of this answer
        // does not affect it.
        const auto cameras = static_cast<qint64>(m_state.cameras.list(category.id).size());
        all.append({category.id, 0, 1, 1, 1, category.name, cameras, date, date});
    }
    const Paging paging = Paging::from(request);
    auto record = envelope<CategoryResponseModel>(true, std::nullopt, std::nullopt);
    // Only the page is sent, but fill() gets the size of the whole list so that the client can
    // work out how many pages there are.
    record.model = paging.page(all);
    paging.fill(record, all.size());
    send(response, record);
}

void RestRoutes::streams(const httplib::Request& request, httplib::Response& response) {
    const QString date = formatLocalIso(m_startedAt - 30 * 86400);
    QVector<StreamListResponseModel::Model> all;
    // The registry does the filtering by category, so the paging below counts only the cameras
    // that passed the filter.
    for (const auto& camera :
         m_state.cameras.list(QString::fromStdString(request.get_param_value("categoryId")))) {
        StreamListResponseModel::Model model;
        model.id = camera.seed.id;
        model.displayName = camera.seed.name;
        model.streamUrl = m_state.urls.live(camera.seed.id);
        model.thumbnailUrl = m_state.urls.thumbnail(camera.seed.id);
        model.recordDate = date;
        model.updateDate = date;
        model.type = 1;
        model.recordUserId = 1;
        model.updateUserId = 1;
        // The state at the time of the request, so a start or stop command shows in the next list.
        model.status = camera.status;
        model.hasStreamSubscription = true;
        model.hasRecordSubscription = camera.seed.recordSubscription;
        all.append(model);
    }
    const Paging paging = Paging::from(request);
    auto record = envelope<StreamListResponseModel>(true, std::nullopt, std::nullopt);
    record.model = paging.page(all);
    paging.fill(record, all.size());
    send(response, record);
}

void RestRoutes::singleStream(const httplib::Request& request, httplib::Response& response) {
    // The result is optional and is dereferenced from here on, so the check has to come first.
    const auto camera = m_state.cameras.find(pathArgument(request));
    if (!camera) {
        sendError(response, 404, Text::CameraNotFound, languageOf(request));
        return;
    }
    const auto& seed = camera->seed;
    StreamResponseModel::LiveStream live;
    live.streamUrl = m_state.urls.live(seed.id);
    live.streamDvrUrl = m_state.urls.liveDvr(seed.id);
    live.thumbnailUrl = m_state.urls.thumbnail(seed.id);
    live.displayName = seed.name;
    live.videoCodec = QStringLiteral("H264");
    live.status = camera->status;
    // Both status fields carry the same value, and the recording flag below is derived from it
    // too, so the three cannot disagree within one answer.
    live.streamStatus = camera->status;
    live.isRecording = camera_status::isRecording(camera->status);
    // The live part carries the category as a number, the outer record as text. toLongLong gives 0
    // for an id that is not a number.
    live.categoryId = seed.categoryId.toLongLong();
    live.type = 1;

    // The subscription runs from 30 days before the service's start to 335 days after it, 365 days
    // in all. Only the local calendar date is kept.
    const QString start =
        QDateTime::fromSecsSinceEpoch(m_startedAt - 30 * 86400).date().toString(Qt::ISODate);
    const QString end = QDateTime::fromSecsSinceEpoch(m_startedAt + 335 * 86400).date().toString(Qt::ISODate);
    QVector<StreamResponseModel::SubscriptionDetails> subscriptions;
    subscriptions.append({QStringLiteral("sub-%1-live").arg(seed.id), 1, 10, QStringLiteral("Live"), start,
                          end, 1, 12, std::nullopt, std::nullopt});
    // Only cameras with a record subscription get this second entry. Its last value is at least 7:
    // a history of 3 days gives 7, one of 30 days gives 30.
    if (seed.recordSubscription)
        subscriptions.append({QStringLiteral("sub-%1-record").arg(seed.id), 2, 20,
                              QStringLiteral("Cloud recording"), start, end, 1, 12, 24,
                              std::max(7, seed.historyDays)});

    const QTimeZone zone = QTimeZone::systemTimeZone();
    StreamResponseModel::Model model;
    model.id = seed.id;
    model.name = seed.name;
    model.streamType = 1;
    model.rtmpPushUrl = QStringLiteral("rtmp://127.0.0.1/live/%1").arg(seed.id);
    model.latitude = seed.latitude;
    model.longitude = seed.longitude;
    model.streamUrl = m_state.urls.live(seed.id);
    model.categoryId = seed.categoryId;
    // The offset that applies at this moment, daylight saving time included, turned from seconds
    // into hours: 10800 gives 3.
    model.timeZone = zone.offsetFromUtc(QDateTime::currentDateTime()) / 3600;
    model.timeZoneName = QString::fromUtf8(zone.id());
    model.hasPeriod = false;
    model.hasStreamSubscription = true;
    model.hasRecordSubscription = seed.recordSubscription;
    model.subscriptionDetails = subscriptions;
    model.liveStream = live;

    auto record = envelope<StreamResponseModel>(true, std::nullopt, std::nullopt);
    record.model = model;
    send(response, record);
}

void RestRoutes::dayRanges(const httplib::Request& request, httplib::Response& response) {
    const Language language = languageOf(request);
    const QString id = pathArgument(request);
    const auto day = parseLocalDay(QString::fromStdString(request.get_param_value("dateFrom")));
    // Checked before the day, so an unknown camera answers 404 even when the day is unreadable as
    // well.
    if (!m_state.cameras.find(id)) {
        sendError(response, 404, Text::CameraNotFound, language);
        return;
    }
    if (!day) {
        sendError(response, 400, Text::InvalidDay, language);
        return;
    }
    // The spans are cut to the local day: a recording from 23:00 to 02:00 gives one hour to the
    // first day and two to the next, provided the clocks do not change that night.
    const auto spans =
        m_state.cameras.spansWithin(id, day->start, day->end, nowSeconds()).value_or(std::vector<Span>{});
    DvrDailyResponseModel::Model model;
    model.streamId = id;
    QVector<DvrDailyResponseModel::Ranges> ranges;
    // A range is its length first and its start second: the span [1000, 1600) becomes {600, 1000}.
    for (const Span& span : spans)
        ranges.append({span.to - span.from, span.from});
    // A day without recordings leaves both dates unset and the list empty, and still counts as a
    // success. The first and last span give the outer ends because spans come in time order.
    if (!spans.empty()) {
        model.recordStartDate = spans.front().from;
        model.recordEndDate = spans.back().to;
    }
    model.ranges = ranges;
    auto record = envelope<DvrDailyResponseModel>(true, std::nullopt, std::nullopt);
    record.model = model;
    send(response, record);
}

void RestRoutes::totalRange(const httplib::Request& request, httplib::Response& response) {
    // Two optionals are nested: the outer one is empty for an unknown camera, which answers 404,
    // the inner one for a known camera without recordings.
    const auto total = m_state.cameras.totalSpan(pathArgument(request), nowSeconds());
    if (!total) {
        sendError(response, 404, Text::CameraNotFound, languageOf(request));
        return;
    }
    // A camera that never recorded answers 0 for both ends.
    auto record = envelope<StreamDvrTotalRangeModel>(true, std::nullopt, std::nullopt);
    // The end goes in before the start; keep this order when changing the line, as both are plain
    // numbers and the compiler would not notice a swap.
    record.model = StreamDvrTotalRangeModel::Model{total->has_value() ? (*total)->to : 0,
                                                   total->has_value() ? (*total)->from : 0};
    send(response, record);
}

void RestRoutes::monitoring(const httplib::Request& request, httplib::Response& response) {
    const QString id = pathArgument(request);
    const auto camera = m_state.cameras.find(id);
    const auto figures = m_state.cameras.monitoring(id, nowSeconds());
    // The camera gives the name and the registry the figures, in two separate lookups, so both
    // results are checked before either is used.
    if (!camera || !figures) {
        sendError(response, 404, Text::CameraNotFound, languageOf(request));
        return;
    }
    auto record = envelope<StreamMonitoringInfoModel>(true, std::nullopt, std::nullopt);
    record.model = StreamMonitoringInfoModel::Model{camera->seed.name, figures->bytesIn, figures->bytesOut,
                                                    figures->totalConnections};
    send(response, record);
}

void RestRoutes::clipList(const httplib::Request& request, httplib::Response& response) {
    const Language language = languageOf(request);
    const QString id = pathArgument(request);
    if (!m_state.cameras.find(id)) {
        sendError(response, 404, Text::CameraNotFound, language);
        return;
    }
    // Read once for the whole list, so that a clip's status number and its name are worked out for
    // the same second and cannot contradict each other.
    const std::int64_t now = nowSeconds();
    QVector<StreamClipListResponseModel::Model> all;
    for (const Clip& clip : m_state.clips.list(id)) {
        // The file name is made of the camera id and the clip's start: camera "7" and second 1000
        // give 7-1000.m3u8. The MP4 address fills two fields of the record.
        all.append({clip.id, clip.cameraId, QStringLiteral("%1-%2.m3u8").arg(clip.cameraId).arg(clip.from),
                    formatLocalMinute(clip.from), formatLocalMinute(clip.to), m_state.urls.clip(clip.id),
                    m_state.urls.clip(clip.id), formatLocalIso(clip.createdAt), clip.statusAt(now),
                    clipStatusName(clip, now, language)});
    }
    const Paging paging = Paging::from(request);
    auto record = envelope<StreamClipListResponseModel>(true, std::nullopt, std::nullopt);
    // The statuses were worked out for all clips, but only this page of them is sent.
    record.model = paging.page(all);
    paging.fill(record, all.size());
    send(response, record);
}

// Checks the camera, the body, the times and the recording in this order; the first check that
// fails decides the answer, and a clip is created only when all have passed.
void RestRoutes::createClip(const httplib::Request& request, httplib::Response& response) {
    const Language language = languageOf(request);
    const QString id = pathArgument(request);
    if (!m_state.cameras.find(id)) {
        sendError(response, 404, Text::CameraNotFound, language);
        return;
    }
    const auto body = readBody<StreamClipAddRequestModel>(request);
    if (!body) {
        sendError(response, 400, Text::BadRequest, language);
        return;
    }
    // Returns nothing, so a check can send its refusal and leave the handler with a single `return
    // refuse(...)`.
    const auto refuse = [&](Text text) {
        send(response, envelope<AddNewClipResponseModel>(false, std::nullopt, textOf(text, language)));
    };
    // A missing date becomes an empty text, which is not twelve digits, so it is refused as an
    // invalid clip time and not as a bad request.
    const auto from = parseLocalMinute(body->startDate.value_or(QString()));
    const auto to = parseLocalMinute(body->endDate.value_or(QString()));
    const std::int64_t now = nowSeconds();
    if (!from || !to)
        return refuse(Text::InvalidClipTime);
    // Equal times are refused as well. After this check the length is positive, which the limit
    // below relies on.
    if (*to <= *from)
        return refuse(Text::ClipEndBeforeStart);
    if (*to - *from > kMaxClipSeconds)
        return refuse(Text::ClipTooLong);
    // The clip is cut from what was recorded inside it; it needs at least some of it.
    if (m_state.cameras.spansWithin(id, *from, *to, now).value_or(std::vector<Span>{}).empty())
        return refuse(Text::ClipOutsideRecording);
    // The whole requested range is passed on, including parts without a recording; MediaRoutes
    // looks up the recorded spans when the clip is fetched.
    m_state.clips.create(id, *from, *to, now);
    send(response,
         envelope<AddNewClipResponseModel>(true, textOf(Text::ClipCreated, language), std::nullopt));
}

void RestRoutes::command(Command command, const httplib::Request& request, httplib::Response& response) {
    const Language language = languageOf(request);
    // No outcome means an unknown camera. A known camera always gives an outcome, whose `success`
    // tells whether the command was accepted.
    const auto outcome = m_state.cameras.apply(pathArgument(request), command, nowSeconds());
    if (!outcome) {
        sendError(response, 404, Text::CameraNotFound, language);
        return;
    }
    // The outcome's text goes into the message slot on success and into the error slot on refusal;
    // the other slot stays empty.
    if (outcome->success)
        send(response,
             envelope<GenericApiResponseModel>(true, textOf(outcome->text, language), std::nullopt));
    else
        send(response,
             envelope<GenericApiResponseModel>(false, std::nullopt, textOf(outcome->text, language)));
}

} // namespace merova::sim
