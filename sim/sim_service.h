#pragma once

#include "sim/account_book.h"
#include "sim/camera_registry.h"
#include "sim/catalog_seed.h"
#include "sim/clip_book.h"
#include "sim/fault_injector.h"
#include "sim/jwt_codec.h"
#include "sim/segment_cache.h"
#include "sim/sim_options.h"

#include <httplib.h>

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace merova::sim {

// The service: the REST operations under /api/v1/, the HLS playlists and segments under /hls/, the
// thumbnails and avatars under /images/ and the fault switchboard under /admin/faults, on
// 127.0.0.1 only. Every answer of an operation is one of the client's own records.
class SimService final {
public:
    // Loads the seed and makes the segment cache. None, with the reason in *error, on failure.
    static std::unique_ptr<SimService> create(const SimOptions& options, QString* error);

    // Binds 127.0.0.1 on the port (0: any free one) and gives the bound port.
    std::optional<int> bind(int port);
    // Serves until stop(); blocks.
    bool run();
    void stop();

    const SegmentCache& segments() const { return m_segments; }

private:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    enum class Method { Get, Post, Put, Delete };

    SimService(const SimOptions& options, AccountBook accounts, CatalogSeed catalog, SegmentCache segments,
               QByteArray secret, std::int64_t now);

    void registerRoutes();
    void route(Method method, const char* pattern, const QString& faultRoute, bool needsToken,
               Handler handler);
    std::optional<Account> authorize(const httplib::Request& request) const;

    void login(const httplib::Request& request, httplib::Response& response);
    void categories(const httplib::Request& request, httplib::Response& response);
    void streams(const httplib::Request& request, httplib::Response& response);
    void singleStream(const httplib::Request& request, httplib::Response& response);
    void dayRanges(const httplib::Request& request, httplib::Response& response);
    void totalRange(const httplib::Request& request, httplib::Response& response);
    void monitoring(const httplib::Request& request, httplib::Response& response);
    void clipList(const httplib::Request& request, httplib::Response& response);
    void createClip(const httplib::Request& request, httplib::Response& response);
    void command(Command command, const httplib::Request& request, httplib::Response& response);
    void termsOfUse(const httplib::Request& request, httplib::Response& response);

    void livePlaylist(const httplib::Request& request, httplib::Response& response);
    void dvrPlaylist(const httplib::Request& request, httplib::Response& response);
    void clipPlaylist(const httplib::Request& request, httplib::Response& response);
    void segment(const httplib::Request& request, httplib::Response& response);
    void image(const std::optional<QString>& file, httplib::Response& response);
    void faults(const httplib::Request& request, httplib::Response& response);

    QString liveUrl(const QString& cameraId) const;
    QString thumbnailUrl(const QString& cameraId) const;
    QString clipUrl(const QString& clipId) const;
    SegmentUri segmentUri(const QString& cameraId) const;
    // Counts a request of a DVR playlist; true while that playlist is still "being prepared".
    bool dvrStillPreparing(const std::string& path);

    httplib::Server m_server;
    AccountBook m_accounts;
    CatalogSeed m_catalog;
    SegmentCache m_segments;
    JwtCodec m_tokens;
    CameraRegistry m_cameras;
    ClipBook m_clips;
    FaultInjector m_faults;
    SegmentLoop m_loop;
    int m_dvrNotReadyCount;
    std::int64_t m_startedAt;
    QString m_origin;
    std::mutex m_dvrMutex;
    std::map<std::string, int> m_dvrRequests;
};

} // namespace merova::sim
