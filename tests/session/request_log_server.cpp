/*
 * Runs a loopback HTTP server on its own thread, so that a test can script answers per route and
 * read back what was asked. The constructor binds, starts the accept loop and waits for it;
 * requests then go through serve(), which logs them and looks up their handler. One mutex guards
 * the log and the handler map, which the test and the server's threads share.
 */
#include "request_log_server.h"

#include <chrono>

namespace merova::test {

RequestLogServer::RequestLogServer() {
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        serve(request, response);
    };
    m_server.Get(".*", handler);
    m_server.Post(".*", handler);
    m_server.Put(".*", handler);
    m_server.Delete(".*", handler);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    // No thread is started here, which is why the destructor asks joinable() before it joins.
    if (m_port <= 0)
        return;
    // Connections queue on the bound socket until the loop accepts them.
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() only reaches a loop that runs, so the destructor must not come before it.
    for (int i = 0; i < 5000 && !m_server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RequestLogServer::~RequestLogServer() {
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString RequestLogServer::apiBase() const {
    return QStringLiteral("http://127.0.0.1:%1/api/v1/").arg(m_port);
}

void RequestLogServer::on(const std::string& route, Handler handler) {
    const std::lock_guard lock(m_mutex);
    m_handlers[route] = std::move(handler);
}

QStringList RequestLogServer::requests() const {
    const std::lock_guard lock(m_mutex);
    return m_log;
}

void RequestLogServer::clearLog() {
    const std::lock_guard lock(m_mutex);
    m_log.clear();
}

void RequestLogServer::serve(const httplib::Request& request, httplib::Response& response) {
    const std::string route = request.method + " " + request.path;
    // Copied under the lock and called after its release, so a handler may itself use on() or
    // requests() without a deadlock.
    Handler handler;
    {
        const std::lock_guard lock(m_mutex);
        m_log.append(QString::fromStdString(route));
        if (const auto found = m_handlers.find(route); found != m_handlers.end())
            handler = found->second;
    }
    const CannedAnswer answer = handler ? handler(request) : CannedAnswer{};
    response.status = answer.status;
    response.set_content(answer.body, "application/json");
}

} // namespace merova::test
