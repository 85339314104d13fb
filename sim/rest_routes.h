#pragma once

#include "sim/account_book.h"
#include "sim/camera_registry.h"
#include "sim/catalog_seed.h"
#include "sim/clip_book.h"
#include "sim/fault_routes.h"
#include "sim/jwt_codec.h"
#include "sim/media_urls.h"

#include <httplib.h>

#include <cstdint>
#include <optional>

namespace merova::sim {

// The REST operations under /api/v1/, at the client's own paths. Every body the service reads or
// writes is one of the client's records; every route goes through the fault hook under the name of
// the client's operation, and all but login and the terms of use want a valid token.
class RestRoutes final {
public:
    struct State {
        const AccountBook& accounts;
        const CatalogSeed& catalog;
        const JwtCodec& tokens;
        CameraRegistry& cameras;
        ClipBook& clips;
        const MediaUrls& urls;
    };

    RestRoutes(State state, std::int64_t startedAt);

    void registerOn(httplib::Server& server, FaultRoutes& faults);

private:
    std::optional<Account> authorize(const httplib::Request& request) const;

    void login(const httplib::Request& request, httplib::Response& response);
    void termsOfUse(const httplib::Request& request, httplib::Response& response);
    void categories(const httplib::Request& request, httplib::Response& response);
    void streams(const httplib::Request& request, httplib::Response& response);
    void singleStream(const httplib::Request& request, httplib::Response& response);
    void dayRanges(const httplib::Request& request, httplib::Response& response);
    void totalRange(const httplib::Request& request, httplib::Response& response);
    void monitoring(const httplib::Request& request, httplib::Response& response);
    void clipList(const httplib::Request& request, httplib::Response& response);
    void createClip(const httplib::Request& request, httplib::Response& response);
    void command(Command command, const httplib::Request& request, httplib::Response& response);

    State m_state;
    std::int64_t m_startedAt;
};

} // namespace merova::sim
