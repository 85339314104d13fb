#include "sim/sim_service.h"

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
#include "models/record_fields.h"
#include "sim/local_time.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <thread>

namespace merova::sim {
namespace {

constexpr int kLiveWindow = 5;
constexpr std::int64_t kMaxClipSeconds = 3 * 3600;
constexpr std::int64_t kMaxDvrWindow = 24 * 3600;
constexpr auto kJson = "application/json; charset=utf-8";

std::int64_t nowSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

Language languageOf(const httplib::Request& request) {
    return sim::languageOf(request.get_header_value("Content-Language"));
}

QString pathArgument(const httplib::Request& request, std::size_t index = 1) {
    return QString::fromStdString(request.matches[static_cast<int>(index)].str());
}

template <class Record> void send(httplib::Response& response, const Record& record, int status = 200) {
    response.status = status;
    response.set_content(record.toJson().dump(), kJson);
}

template <class Record>
Record envelope(bool success, std::optional<QString> message, std::optional<QString> error) {
    Record record;
    record.success = success;
    record.message = std::move(message);
    record.errorMessage = std::move(error);
    return record;
}

void sendError(httplib::Response& response, int status, Text text, Language language) {
    send(response, envelope<GenericApiResponseModel>(false, std::nullopt, textOf(text, language)), status);
}

// Page size from "per_page" (1 to 1000, default 10) and page from "page" (default 1).
struct Paging {
    qint64 size = 10;
    qint64 number = 1;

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

    template <class T> QVector<T> page(const QVector<T>& all) const {
        const qint64 first = (number - 1) * size;
        return first >= all.size() ? QVector<T>{} : all.mid(first, size);
    }

    void fill(ListPaging& record, qint64 count) const {
        record.pageSize = size;
        record.pageNumber = number;
        record.itemsCount = count;
        record.pageCount = (count + size - 1) / size;
    }
};

// The clip request has no reader of its own on the client, which only sends it.
std::optional<StreamClipAddRequestModel> readClipRequest(const std::string& body) {
    static constexpr auto fields = std::tuple{
        records::field("startDate", &StreamClipAddRequestModel::startDate),
        records::field("endDate", &StreamClipAddRequestModel::endDate),
    };
    return records::readRecord<StreamClipAddRequestModel>(nlohmann::json::parse(body, nullptr, false),
                                                          fields);
}

QString clipStatusName(const Clip& clip, std::int64_t now, Language language) {
    if (clip.fixedStatus)
        return clip.fixedStatusName;
    return textOf(clip.statusAt(now) == clip_status::kReady ? Text::ClipReady : Text::ClipProcessing,
                  language);
}

std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

std::unique_ptr<SimService> SimService::create(const SimOptions& options, QString* error) {
    const QDir seed(options.seedDir);
    auto accounts = AccountBook::load(seed.filePath(QStringLiteral("accounts.json")), error);
    if (!accounts)
        return nullptr;
    auto catalog = CatalogSeed::load(seed.filePath(QStringLiteral("catalog.json")), error);
    if (!catalog)
        return nullptr;
    catalog->addGeneratedCameras(options.generatedCameras);

    const SegmentLoop loop;
    SegmentCache segments(options.cacheDir, loop);
    QVector<VariantSpec> variants;
    for (const auto& camera : catalog->cameras) {
        if (camera.variant == camera.id)
            variants.append({camera.id, camera.name});
    }
    if (options.generatedCameras > 0)
        variants.append({QStringLiteral("generic"), QStringLiteral("Merova camera")});
    if (!segments.prepare(variants, error))
        return nullptr;

    auto secret = options.jwtSecret ? options.jwtSecret : JwtCodec::randomSecret();
    if (!secret) {
        *error = QStringLiteral("no random source for the token secret");
        return nullptr;
    }
    return std::unique_ptr<SimService>(new SimService(options, std::move(*accounts), std::move(*catalog),
                                                      std::move(segments), *secret, nowSeconds()));
}

SimService::SimService(const SimOptions& options, AccountBook accounts, CatalogSeed catalog,
                       SegmentCache segments, QByteArray secret, std::int64_t now)
    : m_accounts(std::move(accounts)), m_catalog(std::move(catalog)), m_segments(std::move(segments)),
      m_tokens(std::move(secret), std::chrono::seconds(options.tokenLifetimeSeconds)),
      m_cameras(m_catalog, now), m_clips(options.clipReadyDelaySeconds),
      m_dvrNotReadyCount(options.dvrNotReadyCount), m_startedAt(now) {
    for (const auto& rule : options.faults)
        m_faults.add(rule);
    for (const auto& clip : m_catalog.clips) {
        const std::int64_t from = (now - std::int64_t{clip.hoursAgo} * 3600) / 60 * 60;
        m_clips.addFixed(clip.cameraId, from, from + std::int64_t{clip.minutes} * 60, clip.status,
                         clip.statusName, now);
    }
    registerRoutes();
}

std::optional<int> SimService::bind(int port) {
    const int bound = port == 0 ? m_server.bind_to_any_port("127.0.0.1")
                                : (m_server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0)
        return std::nullopt;
    m_origin = QStringLiteral("http://127.0.0.1:%1").arg(bound);
    return bound;
}

bool SimService::run() {
    return m_server.listen_after_bind();
}

void SimService::stop() {
    m_server.stop();
}

void SimService::route(Method method, const char* pattern, const QString& faultRoute, bool needsToken,
                       Handler handler) {
    auto wrapped = [this, faultRoute, needsToken, handler = std::move(handler)](
                       const httplib::Request& request, httplib::Response& response) {
        const auto plan = m_faults.planFor(faultRoute);
        if (plan.latency.count() > 0)
            std::this_thread::sleep_for(plan.latency);
        if (plan.answer && plan.answer->kind == Fault::Kind::Drop) {
            // Headers go out, then the connection closes before the promised body.
            response.set_content_provider(64, "application/json",
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (plan.answer && plan.answer->kind == Fault::Kind::Status) {
            sendError(response, plan.answer->status, Text::BadRequest, languageOf(request));
            return;
        }
        if (needsToken && !authorize(request))
            sendError(response, 401, Text::Unauthorized, languageOf(request));
        else
            handler(request, response);
        if (plan.answer && plan.answer->kind == Fault::Kind::Malformed)
            response.set_content(malformedBody(plan.answer->shape, response.body), kJson);
    };
    switch (method) {
    case Method::Get:
        m_server.Get(pattern, wrapped);
        break;
    case Method::Post:
        m_server.Post(pattern, wrapped);
        break;
    case Method::Put:
        m_server.Put(pattern, wrapped);
        break;
    case Method::Delete:
        m_server.Delete(pattern, wrapped);
        break;
    }
}

void SimService::registerRoutes() {
    using namespace std::placeholders;
    const auto bindThis = [this](void (SimService::*member)(const httplib::Request&, httplib::Response&)) {
        return Handler(std::bind(member, this, _1, _2));
    };
    const auto commandHandler = [this](Command command) {
        return Handler([this, command](const httplib::Request& request, httplib::Response& response) {
            this->command(command, request, response);
        });
    };
    const QString hls = QStringLiteral("hls");
    route(Method::Post, "/api/v1/Users/login", QStringLiteral("login"), false, bindThis(&SimService::login));
    route(Method::Get, "/api/v1/Settings/TermOfUse", QStringLiteral("getKvkkText"), false,
          bindThis(&SimService::termsOfUse));
    route(Method::Get, "/api/v1/Category", QStringLiteral("getCategories"), true,
          bindThis(&SimService::categories));
    route(Method::Get, "/api/v1/Stream", QStringLiteral("getStreams"), true, bindThis(&SimService::streams));
    route(Method::Get, "/api/v1/Stream/RecordedDvrRanges/([^/]+)", QStringLiteral("getSingleStreamDvrRanges"),
          true, bindThis(&SimService::dayRanges));
    route(Method::Get, "/api/v1/Stream/GetRecordedDvrInfo/([^/]+)",
          QStringLiteral("getSingleStreamDvrRecordDates"), true, bindThis(&SimService::totalRange));
    route(Method::Get, "/api/v1/Stream/StreamMonitoringInfo/([^/]+)",
          QStringLiteral("getStreamMonitoringInfo"), true, bindThis(&SimService::monitoring));
    route(Method::Get, "/api/v1/Stream/DownloadRequest/([^/]+)", QStringLiteral("getClipList"), true,
          bindThis(&SimService::clipList));
    route(Method::Post, "/api/v1/Stream/DownloadDvrClip/([^/]+)", QStringLiteral("addNewClip"), true,
          bindThis(&SimService::createClip));
    route(Method::Put, "/api/v1/Stream/ConnectStreaming/([^/]+)", QStringLiteral("startStreaming"), true,
          commandHandler(Command::StartStreaming));
    route(Method::Put, "/api/v1/Stream/DisconnectStreaming/([^/]+)", QStringLiteral("stopStreaming"), true,
          commandHandler(Command::StopStreaming));
    route(Method::Put, "/api/v1/Stream/StartRecording/([^/]+)", QStringLiteral("startRecording"), true,
          commandHandler(Command::StartRecording));
    route(Method::Put, "/api/v1/Stream/StopRecording/([^/]+)", QStringLiteral("stopRecording"), true,
          commandHandler(Command::StopRecording));
    route(Method::Get, "/api/v1/Stream/([^/]+)", QStringLiteral("getSingleStream"), true,
          bindThis(&SimService::singleStream));

    route(Method::Get, "/hls/clips/([^/]+)\\.m3u8", hls, false, bindThis(&SimService::clipPlaylist));
    route(Method::Get, "/hls/([^/]+)/live\\.m3u8", hls, false, bindThis(&SimService::livePlaylist));
    route(Method::Get, "/hls/([^/]+)/live-([0-9]+)-([0-9]+)\\.m3u8", hls, false,
          bindThis(&SimService::dvrPlaylist));
    m_server.Get("/hls/([^/]+)/seg-(-?[0-9]+)\\.ts", bindThis(&SimService::segment));
    m_server.Get("/images/thumbnails/([^/]+)\\.jpg",
                 [this](const httplib::Request& request, httplib::Response& response) {
                     const auto camera = m_cameras.find(pathArgument(request));
                     image(camera ? m_segments.thumbnailFile(camera->seed.variant) : std::nullopt, response);
                 });
    m_server.Get("/images/avatars/([^/]+)\\.jpg", [this](const httplib::Request& request,
                                                         httplib::Response& response) {
        image(m_accounts.find(pathArgument(request)) ? std::optional(m_segments.avatarFile()) : std::nullopt,
              response);
    });
    m_server.Get("/admin/faults", bindThis(&SimService::faults));
    m_server.Post("/admin/faults", bindThis(&SimService::faults));
    m_server.Delete("/admin/faults(?:/([^/]+))?", bindThis(&SimService::faults));
    m_server.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        if (response.body.empty())
            sendError(response, response.status, Text::NotFound, languageOf(request));
    });
}

std::optional<Account> SimService::authorize(const httplib::Request& request) const {
    const std::string header = request.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (header.rfind(prefix, 0) != 0)
        return std::nullopt;
    const auto subject = m_tokens.verify(QString::fromStdString(header.substr(prefix.size())), nowSeconds());
    return subject ? m_accounts.find(*subject) : std::nullopt;
}

void SimService::login(const httplib::Request& request, httplib::Response& response) {
    const Language language = languageOf(request);
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("email") || !body["email"].is_string() ||
        !body.contains("password") || !body["password"].is_string()) {
        sendError(response, 400, Text::BadRequest, language);
        return;
    }
    const auto account = m_accounts.authenticate(QString::fromStdString(body["email"].get<std::string>()),
                                                 QString::fromStdString(body["password"].get<std::string>()));
    if (!account) {
        send(response, envelope<UserLoginResponseModel>(false, std::nullopt,
                                                        textOf(Text::InvalidCredentials, language)));
        return;
    }
    auto record =
        envelope<UserLoginResponseModel>(true, textOf(Text::LoginSucceeded, language), std::nullopt);
    record.model = UserLoginResponseModel::Model{
        account->userId, account->firstName, account->lastName, m_tokens.issue(account->userId, nowSeconds()),
        QStringLiteral("%1/images/avatars/%2.jpg").arg(m_origin, account->userId)};
    send(response, record);
}

void SimService::termsOfUse(const httplib::Request& request, httplib::Response& response) {
    const bool turkish = languageOf(request) == Language::Turkish;
    auto record = envelope<KvkkResponseModel>(true, std::nullopt, std::nullopt);
    record.model = KvkkResponseModel::Model{QStringLiteral("KVKK"),
                                            turkish ? m_catalog.termsOfUseTr : m_catalog.termsOfUseEn};
    send(response, record);
}

void SimService::categories(const httplib::Request& request, httplib::Response& response) {
    const QString date = formatLocalIso(m_startedAt - 30 * 86400);
    QVector<CategoryResponseModel::Model> all;
    for (const auto& category : m_catalog.categories) {
        const auto cameras = static_cast<qint64>(m_cameras.list(category.id).size());
        all.append({category.id, 0, 1, 1, 1, category.name, cameras, date, date});
    }
    const Paging paging = Paging::from(request);
    auto record = envelope<CategoryResponseModel>(true, std::nullopt, std::nullopt);
    record.model = paging.page(all);
    paging.fill(record, all.size());
    send(response, record);
}

void SimService::streams(const httplib::Request& request, httplib::Response& response) {
    const QString date = formatLocalIso(m_startedAt - 30 * 86400);
    QVector<StreamListResponseModel::Model> all;
    for (const auto& camera : m_cameras.list(QString::fromStdString(request.get_param_value("categoryId")))) {
        StreamListResponseModel::Model model;
        model.id = camera.seed.id;
        model.displayName = camera.seed.name;
        model.streamUrl = liveUrl(camera.seed.id);
        model.thumbnailUrl = thumbnailUrl(camera.seed.id);
        model.recordDate = date;
        model.updateDate = date;
        model.type = 1;
        model.recordUserId = 1;
        model.updateUserId = 1;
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

void SimService::singleStream(const httplib::Request& request, httplib::Response& response) {
    const auto camera = m_cameras.find(pathArgument(request));
    if (!camera) {
        sendError(response, 404, Text::CameraNotFound, languageOf(request));
        return;
    }
    const auto& seed = camera->seed;
    StreamResponseModel::LiveStream live;
    live.streamUrl = liveUrl(seed.id);
    live.streamDvrUrl = QStringLiteral("%1/hls/%2/live-dvr.m3u8").arg(m_origin, seed.id);
    live.thumbnailUrl = thumbnailUrl(seed.id);
    live.displayName = seed.name;
    live.videoCodec = QStringLiteral("H264");
    live.status = camera->status;
    live.streamStatus = camera->status;
    live.isRecording = camera_status::isRecording(camera->status);
    live.categoryId = seed.categoryId.toLongLong();
    live.type = 1;

    const QString start =
        QDateTime::fromSecsSinceEpoch(m_startedAt - 30 * 86400).date().toString(Qt::ISODate);
    const QString end = QDateTime::fromSecsSinceEpoch(m_startedAt + 335 * 86400).date().toString(Qt::ISODate);
    QVector<StreamResponseModel::SubscriptionDetails> subscriptions;
    subscriptions.append({QStringLiteral("sub-%1-live").arg(seed.id), 1, 10, QStringLiteral("Live"), start,
                          end, 1, 12, std::nullopt, std::nullopt});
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
    model.streamUrl = liveUrl(seed.id);
    model.categoryId = seed.categoryId;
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

void SimService::dayRanges(const httplib::Request& request, httplib::Response& response) {
    const Language language = languageOf(request);
    const QString id = pathArgument(request);
    const auto day = parseLocalDay(QString::fromStdString(request.get_param_value("dateFrom")));
    if (!m_cameras.find(id)) {
        sendError(response, 404, Text::CameraNotFound, language);
        return;
    }
    if (!day) {
        sendError(response, 400, Text::InvalidDay, language);
        return;
    }
    const auto spans =
        m_cameras.spansWithin(id, day->start, day->end, nowSeconds()).value_or(std::vector<Span>{});
    DvrDailyResponseModel::Model model;
    model.streamId = id;
    QVector<DvrDailyResponseModel::Ranges> ranges;
    for (const Span& span : spans)
        ranges.append({span.to - span.from, span.from});
    if (!spans.empty()) {
        model.recordStartDate = spans.front().from;
        model.recordEndDate = spans.back().to;
    }
    model.ranges = ranges;
    auto record = envelope<DvrDailyResponseModel>(true, std::nullopt, std::nullopt);
    record.model = model;
    send(response, record);
}

void SimService::totalRange(const httplib::Request& request, httplib::Response& response) {
    const auto total = m_cameras.totalSpan(pathArgument(request), nowSeconds());
    if (!total) {
        sendError(response, 404, Text::CameraNotFound, languageOf(request));
        return;
    }
    // A camera that never recorded answers 0 for both ends.
    auto record = envelope<StreamDvrTotalRangeModel>(true, std::nullopt, std::nullopt);
    record.model = StreamDvrTotalRangeModel::Model{total->has_value() ? (*total)->to : 0,
                                                   total->has_value() ? (*total)->from : 0};
    send(response, record);
}

void SimService::monitoring(const httplib::Request& request, httplib::Response& response) {
    const QString id = pathArgument(request);
    const auto camera = m_cameras.find(id);
    const auto figures = m_cameras.monitoring(id, nowSeconds());
    if (!camera || !figures) {
        sendError(response, 404, Text::CameraNotFound, languageOf(request));
        return;
    }
    auto record = envelope<StreamMonitoringInfoModel>(true, std::nullopt, std::nullopt);
    record.model = StreamMonitoringInfoModel::Model{camera->seed.name, figures->bytesIn, figures->bytesOut,
                                                    figures->totalConnections};
    send(response, record);
}

void SimService::clipList(const httplib::Request& request, httplib::Response& response) {
    const Language language = languageOf(request);
    const QString id = pathArgument(request);
    if (!m_cameras.find(id)) {
        sendError(response, 404, Text::CameraNotFound, language);
        return;
    }
    const std::int64_t now = nowSeconds();
    QVector<StreamClipListResponseModel::Model> all;
    for (const Clip& clip : m_clips.list(id)) {
        all.append({clip.id, clip.cameraId, QStringLiteral("%1-%2.m3u8").arg(clip.cameraId).arg(clip.from),
                    formatLocalMinute(clip.from), formatLocalMinute(clip.to), clipUrl(clip.id),
                    clipUrl(clip.id), formatLocalIso(clip.createdAt), clip.statusAt(now),
                    clipStatusName(clip, now, language)});
    }
    const Paging paging = Paging::from(request);
    auto record = envelope<StreamClipListResponseModel>(true, std::nullopt, std::nullopt);
    record.model = paging.page(all);
    paging.fill(record, all.size());
    send(response, record);
}

void SimService::createClip(const httplib::Request& request, httplib::Response& response) {
    const Language language = languageOf(request);
    const QString id = pathArgument(request);
    if (!m_cameras.find(id)) {
        sendError(response, 404, Text::CameraNotFound, language);
        return;
    }
    const auto body = readClipRequest(request.body);
    if (!body) {
        sendError(response, 400, Text::BadRequest, language);
        return;
    }
    const auto refuse = [&](Text text) {
        send(response, envelope<AddNewClipResponseModel>(false, std::nullopt, textOf(text, language)));
    };
    const auto from = parseLocalMinute(body->startDate.value_or(QString()));
    const auto to = parseLocalMinute(body->endDate.value_or(QString()));
    const std::int64_t now = nowSeconds();
    if (!from || !to)
        return refuse(Text::InvalidClipTime);
    if (*to <= *from)
        return refuse(Text::ClipEndBeforeStart);
    if (*to - *from > kMaxClipSeconds)
        return refuse(Text::ClipTooLong);
    // The clip is cut from what was recorded inside it; it needs at least some of it.
    if (m_cameras.spansWithin(id, *from, *to, now).value_or(std::vector<Span>{}).empty())
        return refuse(Text::ClipOutsideRecording);
    m_clips.create(id, *from, *to, now);
    send(response,
         envelope<AddNewClipResponseModel>(true, textOf(Text::ClipCreated, language), std::nullopt));
}

void SimService::command(Command command, const httplib::Request& request, httplib::Response& response) {
    const Language language = languageOf(request);
    const auto outcome = m_cameras.apply(pathArgument(request), command, nowSeconds());
    if (!outcome) {
        sendError(response, 404, Text::CameraNotFound, language);
        return;
    }
    if (outcome->success)
        send(response,
             envelope<GenericApiResponseModel>(true, textOf(outcome->text, language), std::nullopt));
    else
        send(response,
             envelope<GenericApiResponseModel>(false, std::nullopt, textOf(outcome->text, language)));
}

void SimService::livePlaylist(const httplib::Request& request, httplib::Response& response) {
    const QString id = pathArgument(request);
    const auto camera = m_cameras.find(id);
    if (!camera || !camera_status::isBroadcasting(camera->status)) {
        response.status = 404;
        return;
    }
    response.set_content(sim::livePlaylist(m_loop, nowSeconds(), kLiveWindow, segmentUri(id)).toStdString(),
                         "application/vnd.apple.mpegurl");
}

void SimService::dvrPlaylist(const httplib::Request& request, httplib::Response& response) {
    const QString id = pathArgument(request);
    bool ok = false;
    const std::int64_t start = pathArgument(request, 2).toLongLong(&ok);
    const std::int64_t length = ok ? pathArgument(request, 3).toLongLong(&ok) : 0;
    const std::int64_t now = nowSeconds();
    if (!ok || length <= 0 || length > kMaxDvrWindow || !m_cameras.isRecordedAt(id, start, now) ||
        dvrStillPreparing(request.path)) {
        response.status = 404;
        return;
    }
    const auto spans = m_cameras.spansWithin(id, start, start + length, now).value_or(std::vector<Span>{});
    const auto playlist = recordedPlaylist(m_loop, spans, segmentUri(id));
    if (!playlist) {
        response.status = 404;
        return;
    }
    response.set_content(playlist->toStdString(), "application/vnd.apple.mpegurl");
}

bool SimService::dvrStillPreparing(const std::string& path) {
    // The first request finds the recording; the next N find it still being prepared, as the
    // client's probe expects of a service that assembles the playlist on demand.
    std::lock_guard lock(m_dvrMutex);
    const int seen = m_dvrRequests[path]++;
    return seen >= 1 && seen <= m_dvrNotReadyCount;
}

void SimService::clipPlaylist(const httplib::Request& request, httplib::Response& response) {
    const auto clip = m_clips.find(pathArgument(request));
    const std::int64_t now = nowSeconds();
    if (!clip || clip->statusAt(now) != clip_status::kReady) {
        response.status = 404;
        return;
    }
    const auto spans =
        m_cameras.spansWithin(clip->cameraId, clip->from, clip->to, now).value_or(std::vector<Span>{});
    const auto playlist = recordedPlaylist(m_loop, spans, segmentUri(clip->cameraId));
    if (!playlist) {
        response.status = 404;
        return;
    }
    response.set_content(playlist->toStdString(), "application/vnd.apple.mpegurl");
}

void SimService::segment(const httplib::Request& request, httplib::Response& response) {
    const auto camera = m_cameras.find(pathArgument(request));
    bool ok = false;
    const std::int64_t index = pathArgument(request, 2).toLongLong(&ok);
    const auto file =
        camera && ok ? m_segments.segmentFile(camera->seed.variant, m_loop.fileOf(index)) : std::nullopt;
    const auto bytes = file ? readFile(*file) : std::nullopt;
    if (!bytes) {
        response.status = 404;
        return;
    }
    response.set_content(bytes->toStdString(), "video/mp2t");
}

void SimService::image(const std::optional<QString>& file, httplib::Response& response) {
    const auto bytes = file ? readFile(*file) : std::nullopt;
    if (!bytes) {
        response.status = 404;
        return;
    }
    response.set_content(bytes->toStdString(), "image/jpeg");
}

void SimService::faults(const httplib::Request& request, httplib::Response& response) {
    if (request.remote_addr != "127.0.0.1") {
        response.status = 403;
        return;
    }
    if (request.method == "POST") {
        auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_object())
            body = nlohmann::json::array({body});
        const bool valid =
            body.is_array() && std::all_of(body.begin(), body.end(), [](const nlohmann::json& rule) {
                return rule.is_object() && rule.value("route", nlohmann::json()).is_string() &&
                       rule.value("fault", nlohmann::json()).is_string();
            });
        QStringList rules;
        for (const auto& rule : valid ? body : nlohmann::json::array()) {
            rules.append(QString::fromStdString(rule["route"].get<std::string>() + "=" +
                                                rule["fault"].get<std::string>()));
        }
        FaultInjector check;
        if (!valid || rules.isEmpty() ||
            !std::all_of(rules.begin(), rules.end(), [&](const QString& rule) { return check.add(rule); })) {
            response.status = 400;
            response.set_content(
                R"({"error":"expected {\"route\": R, \"fault\": \"KIND[:ARG]\"} or an array of them"})",
                "application/json");
            return;
        }
        for (const auto& rule : rules)
            m_faults.add(rule);
    } else if (request.method == "DELETE") {
        if (request.matches.size() > 1 && request.matches[1].matched)
            m_faults.clear(pathArgument(request));
        else
            m_faults.clearAll();
    }
    response.set_content(m_faults.describe().dump(), "application/json");
}

QString SimService::liveUrl(const QString& cameraId) const {
    return QStringLiteral("%1/hls/%2/live.m3u8").arg(m_origin, cameraId);
}

QString SimService::thumbnailUrl(const QString& cameraId) const {
    return QStringLiteral("%1/images/thumbnails/%2.jpg").arg(m_origin, cameraId);
}

QString SimService::clipUrl(const QString& clipId) const {
    return QStringLiteral("%1/hls/clips/%2.m3u8").arg(m_origin, clipId);
}

SegmentUri SimService::segmentUri(const QString& cameraId) const {
    // Absolute, so that a clip's playlist under /hls/clips/ can name the camera's segments.
    return [prefix = QStringLiteral("%1/hls/%2/seg-").arg(m_origin, cameraId)](std::int64_t index) {
        return prefix + QString::number(index) + QStringLiteral(".ts");
    };
}

} // namespace merova::sim
