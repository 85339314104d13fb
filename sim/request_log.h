#pragma once

#include <httplib.h>

#include <mutex>
#include <string>
#include <vector>

namespace merova::sim {

// Every request the service answered, in order, as "METHOD /path" (no query), for tests that must
// know what a client asked for, or did not. Read with GET /admin/requests (a JSON array), emptied
// with DELETE /admin/requests; the admin routes themselves are not noted.
class RequestLog final {
public:
    // Notes the server's requests and serves the admin route.
    void registerOn(httplib::Server& server);

    std::vector<std::string> requests() const;
    void clear();

private:
    void note(const httplib::Request& request);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

} // namespace merova::sim
