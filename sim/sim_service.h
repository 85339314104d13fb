#pragma once

#include "sim/account_book.h"
#include "sim/camera_registry.h"
#include "sim/catalog_seed.h"
#include "sim/clip_book.h"
#include "sim/clip_files.h"
#include "sim/fault_routes.h"
#include "sim/jwt_codec.h"
#include "sim/media_routes.h"
#include "sim/media_urls.h"
#include "sim/moment_store.h"
#include "sim/request_log.h"
#include "sim/rest_routes.h"
#include "sim/segment_cache.h"
#include "sim/sim_options.h"

#include <httplib.h>

#include <QString>

#include <memory>
#include <optional>

namespace merova::sim {

// The service on 127.0.0.1 only: it holds the service's state and wires the route groups to one
// server: the REST operations, the media (playlists, segments, pictures), the fault switchboard and
// the log of requests. Every answer of an operation is one of the client's own records.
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
    const ClipFiles& clipFiles() const { return m_clipFiles; }
    const MomentStore& moments() const { return m_moments; }

private:
    SimService(const SimOptions& options, AccountBook accounts, CatalogSeed catalog, SegmentCache segments,
               QByteArray secret, std::int64_t now);
    // The seed's clips: ready and processing ones in the cameras' last recorded stretches that hold them.
    void seedClips(std::int64_t now);

    httplib::Server m_server;
    AccountBook m_accounts;
    CatalogSeed m_catalog;
    SegmentCache m_segments;
    MomentStore m_moments;
    JwtCodec m_tokens;
    CameraRegistry m_cameras;
    ClipBook m_clips;
    ClipFiles m_clipFiles;
    MediaUrls m_urls;
    FaultRoutes m_faultRoutes;
    RestRoutes m_restRoutes;
    MediaRoutes m_mediaRoutes;
    RequestLog m_requestLog;
};

} // namespace merova::sim
