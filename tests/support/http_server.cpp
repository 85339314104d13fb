/*
 * Runs an HTTP service on the loopback interface, with its accept loop on a separate thread.
 * CannedHttpServer sends four request methods through one serve(), which records the request and
 * looks up a handler by route. One mutex guards the handlers and the record, so a test can use
 * both while the service runs.
 */
#include "support/http_server.h"

#include <chrono>

namespace merova::test {

LoopbackHttpServer::~LoopbackHttpServer() {
    // The loop must be stopped before the join, which would otherwise wait for a thread that does
    // not end.
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

bool LoopbackHttpServer::listen() {
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        return false;
    // Connections queue on the bound socket until the loop accepts them.
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() only ends a loop that runs, so the destructor must not come before it.
    for (int i = 0; i < 500 && !m_server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait gives up after 500 rounds of 10 ms, about 5 seconds, so this can still be false.
    return m_server.is_running();
}

QString LoopbackHttpServer::origin() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString LoopbackHttpServer::apiBase() const {
    return origin() + QStringLiteral("/api/v1/");
}

CannedHttpServer::CannedHttpServer() {
    httplib::Server& server = m_http.server();
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        serve(request, response);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    // Each answer closes its connection, so stopping does not wait out a client's idle one.
    server.set_keep_alive_max_count(1);
    // Listening starts last, once the routes are registered, since the loop reads them from its
    // own thread.
    m_http.listen();
}

void CannedHttpServer::answer(const std::string& route, CannedAnswer answer) {
    on(route, [answer = std::move(answer)](const httplib::Request&) { return answer; });
}

void CannedHttpServer::on(const std::string& route, Handler handler) {
    const std::lock_guard lock(m_mutex);
    m_handlers[route] = std::move(handler);
}

std::vector<CannedHttpServer::Request> CannedHttpServer::requests() const {
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<CannedHttpServer::Request> CannedHttpServer::requests(const std::string& route) const {
    std::vector<Request> found;
    // requests() returns a copy made under the lock, so moving entries out of it leaves the record
    // intact.
    for (Request& request : requests()) {
        if (request.route() == route)
            found.push_back(std::move(request));
    }
    return found;
}

QStringList CannedHttpServer::log() const {
    QStringList lines;
    for (const Request& request : requests())
        lines.append(QString::fromStdString(request.route()));
    return lines;
}

void CannedHttpServer::serve(const httplib::Request& request, httplib::Response& response) {
    const Request noted{request.method, request.path, request.get_header_value("Content-Language"),
                        request.body};
    // Copied under the lock but called after it, so a handler that blocks does not hold up on() or
    // requests().
    Handler handler;
    {
        const std::lock_guard lock(m_mutex);
        m_requests.push_back(noted);
        if (const auto found = m_handlers.find(noted.route()); found != m_handlers.end())
            handler = found->second;
    }
    const CannedAnswer answer = handler ? handler(request) : CannedAnswer{};
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType.c_str());
}

} // namespace merova::test
