#include "sim/request_log.h"

#include <nlohmann/json.hpp>

namespace merova::sim {
namespace {

// Bounds the log of a long run: the oldest half goes when it is full.
constexpr std::size_t kMaxRequests = 100000;

} // namespace

void RequestLog::registerOn(httplib::Server& server) {
    // Noted before routing, so a request is in the log by the time its answer reaches the client.
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        note(request);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        if (request.remote_addr != "127.0.0.1") {
            response.status = 403;
            return;
        }
        if (request.method == "DELETE")
            clear();
        response.set_content(nlohmann::json(requests()).dump(), "application/json");
    };
    server.Get("/admin/requests", handler);
    server.Delete("/admin/requests", handler);
}

void RequestLog::note(const httplib::Request& request) {
    if (request.path.rfind("/admin/", 0) == 0)
        return;
    std::lock_guard lock(m_mutex);
    if (m_requests.size() >= kMaxRequests)
        m_requests.erase(m_requests.begin(), m_requests.begin() + kMaxRequests / 2);
    m_requests.push_back(request.method + ' ' + request.path);
}

std::vector<std::string> RequestLog::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void RequestLog::clear() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

} // namespace merova::sim
