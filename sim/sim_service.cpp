/*
 * Builds the local camera service from its options and runs its HTTP server on the loopback
 * address. create does the steps that can fail (seed files, segment cache, token secret) and only
 * then calls the constructor, which adds the seed's clips and registers the routes. The calls that
 * follow must come in the order bind, run: bind settles the port and the origin of the media
 * addresses, and run blocks until stop.
 */
#include "sim/sim_service.h"

#include "sim/camera_pictures.h"
#include "sim/http_answers.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>

namespace merova::sim {

namespace {

constexpr std::size_t kWorkers = 64;

} // namespace

std::unique_ptr<SimService> SimService::create(const SimOptions& options, QString* error) {
    const QDir seed(options.seedDir);
    auto accounts = AccountBook::load(seed.filePath(QStringLiteral("accounts.json")), error);
    if (!accounts)
        return nullptr;
    auto catalog = CatalogSeed::load(seed.filePath(QStringLiteral("catalog.json")), error);
    if (!catalog)
        return nullptr;
    // Has to come before assignPictures below, which is given the camera list with the generated
    // ones in it.
    catalog->addGeneratedCameras(options.generatedCameras);

    const SegmentLoop loop;
    SegmentCache segments(options.cacheDir, loop, options.picture);
    if (!segments.prepare(assignPictures(catalog->cameras, options.picture), error))
        return nullptr;

    auto secret = options.jwtSecret ? options.jwtSecret : JwtCodec::randomSecret();
    if (!secret) {
        *error = QStringLiteral("no random source for the token secret");
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it. The time is read once
    // here, giving cameras, clips and REST routes the same start.
    return std::unique_ptr<SimService>(new SimService(options, std::move(*accounts), std::move(*catalog),
                                                      std::move(segments), *secret,
                                                      QDateTime::currentSecsSinceEpoch()));
}

// Members are built in the order the header declares them, whatever the order here. m_moments
// reads m_segments, and the route groups are handed members named before them, so moving a
// declaration can break this.
SimService::SimService(const SimOptions& options, AccountBook accounts, CatalogSeed catalog,
                       SegmentCache segments, QByteArray secret, std::int64_t now)
    : m_accounts(std::move(accounts)), m_catalog(std::move(catalog)), m_segments(std::move(segments)),
      m_moments(MomentEncoder(m_segments.loop(), options.picture)),
      m_tokens(std::move(secret), std::chrono::seconds(options.tokenLifetimeSeconds)),
      m_cameras(m_catalog, now), m_clips(options.clipReadyDelaySeconds), m_clipFiles(options.cacheDir),
      m_faultRoutes(options.faults),
      m_restRoutes({m_accounts, m_catalog, m_tokens, m_cameras, m_clips, m_urls}, now),
      m_mediaRoutes({m_cameras, m_clips, m_accounts, m_segments, m_urls}, m_moments, m_clipFiles,
                    options.dvrNotReadyCount) {
    seedClips(now);
    m_restRoutes.registerOn(m_server, m_faultRoutes);
    m_mediaRoutes.registerOn(m_server, m_faultRoutes);
    m_faultRoutes.registerOn(m_server);
    m_requestLog.registerOn(m_server);
    // Clients keep their connections open; with Nagle's algorithm every answer on a reused
    // connection would wait for the client's delayed acknowledgement.
    m_server.set_tcp_nodelay(true);
    // Each kept connection holds a worker, and a segment in the making holds one for its ffmpeg run:
    // with the default pool (the cores, at least 8) a few players and the app's own requests left
    // new requests waiting on a small machine.
    m_server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // The body test keeps an error answer that a route has already written. An empty one gets a
    // text in the request's language and keeps its status.
    m_server.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        if (response.body.empty())
            sendError(response, response.status, Text::NotFound, languageOf(request));
    });
}

void SimService::seedClips(std::int64_t now) {
    for (const auto& clip : m_catalog.clips) {
        const std::int64_t length = std::int64_t{clip.minutes} * 60;
        if (clip.status != clip_status::kReady && clip.status != clip_status::kProcessing) {
            // Dividing and multiplying by 60 rounds down to a whole minute: 6400 becomes 6360.
            const std::int64_t from = (now - std::int64_t{clip.hoursAgo} * 3600) / 60 * 60;
            m_clips.addFixed(clip.cameraId, from, from + length, clip.status, clip.statusName, now);
            continue;
        }
        // value_or folds a missing outer optional into a missing inner one, so one test of total
        // covers both.
        const auto total = m_cameras.totalSpan(clip.cameraId, now).value_or(std::nullopt);
        const std::vector<Span> spans =
            total ? m_cameras.spansWithin(clip.cameraId, total->from, total->to, now)
                        .value_or(std::vector<Span>{})
                  : std::vector<Span>{};
        // The last stretch that holds the whole clip, ending the given minutes before the stretch does.
        const std::int64_t before = std::int64_t{clip.minutesBeforeEnd} * 60;
        // The spare 120 seconds cover the rounding below, which moves the end back by up to 59.
        // With a length of 600 and 300 before the end, a stretch from 10000 to 11050 is long
        // enough (1020 needed); the clip runs from 10140 to 10740.
        const auto stretch = std::find_if(spans.rbegin(), spans.rend(), [&](const Span& span) {
            return span.to - span.from >= before + length + 120;
        });
        // Without a long enough stretch the seed clip is left out and the service still starts.
        if (stretch == spans.rend())
            continue;
        const std::int64_t to = (stretch->to - before) / 60 * 60;
        constexpr std::int64_t kPreparedAfter = 3600;
        m_clips.addEarlier(clip.cameraId, to - length, to,
                           clip.status == clip_status::kReady ? now : now + kPreparedAfter);
    }
}

std::optional<int> SimService::bind(int port) {
    // Both calls are brought to one number, where zero or less means failure.
    const int bound = port == 0 ? m_server.bind_to_any_port("127.0.0.1")
                                : (m_server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0)
        return std::nullopt;
    // With port 0 the real port is known only now, so the origin cannot be set earlier.
    m_urls.setOrigin(QStringLiteral("http://127.0.0.1:%1").arg(bound));
    return bound;
}

bool SimService::run() {
    return m_server.listen_after_bind();
}

void SimService::stop() {
    // run keeps its own thread busy, so this call has to come from another one.
    m_server.stop();
}

} // namespace merova::sim
