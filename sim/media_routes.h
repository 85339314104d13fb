#pragma once

#include "sim/account_book.h"
#include "sim/camera_registry.h"
#include "sim/clip_book.h"
#include "sim/clip_files.h"
#include "sim/fault_routes.h"
#include "sim/hls_playlist.h"
#include "sim/media_urls.h"
#include "sim/moment_store.h"
#include "sim/segment_cache.h"

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>

namespace merova::sim {

// What the player and the picture loaders fetch: the live, DVR and clip playlists under /hls/, the
// segments they name (each showing its moment, made on first request; "?from=<seconds>" asks for
// a segment from a later second on), the finished clips' MP4 files under /clips/, and the thumbnails and
// avatars under /images/. Playlists go through the fault hook under the route "hls", the clip files under
// "clipFile"; segments and pictures never fail on purpose.
class MediaRoutes final {
public:
    struct Sources {
        const CameraRegistry& cameras;
        const ClipBook& clips;
        const AccountBook& accounts;
        const SegmentCache& segments;
        const MediaUrls& urls;
    };

    MediaRoutes(Sources sources, MomentStore& moments, ClipFiles& clipFiles, int dvrNotReadyCount);

    void registerOn(httplib::Server& server, FaultRoutes& faults);

private:
    void livePlaylist(const httplib::Request& request, httplib::Response& response);
    void dvrPlaylist(const httplib::Request& request, httplib::Response& response);
    void clipPlaylist(const httplib::Request& request, httplib::Response& response);
    void clipFile(const httplib::Request& request, httplib::Response& response);
    void segment(const httplib::Request& request, httplib::Response& response);
    void thumbnail(const httplib::Request& request, httplib::Response& response);
    void avatar(const httplib::Request& request, httplib::Response& response);

    // The variant's segment as served, or none with the reason in *error.
    std::optional<QByteArray> piece(const QString& variant, SegmentPiece piece, QString* error);
    // Counts a request of a DVR playlist; true while that playlist is still "being prepared".
    bool dvrStillPreparing(const std::string& path);

    Sources m_sources;
    MomentStore& m_moments;
    ClipFiles& m_clipFiles;
    SegmentLoop m_loop;
    int m_dvrNotReadyCount;
    std::mutex m_dvrMutex;
    std::map<std::string, int> m_dvrRequests;
};

} // namespace merova::sim
