/*
 * Runs an httplib server on a second thread, so HTTP code under test meets a real socket. The
 * handler notes requests and looks up answers there while the test calls answer() and requests(),
 * so both containers are touched only under m_mutex.
 */
#include "test_http_server.h"

#include <chrono>
#include <thread>

namespace merova::test {

TestHttpServer::TestHttpServer() {
    m_server.set_keep_alive_max_count(1);
    m_server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(m_mutex);
        m_requests.push_back({request.path, request.get_header_value("Content-Language")});
        const auto found = m_answers.find(request.path);
        if (found == m_answers.end()) {
            response.status = 404;
            return;
        }
        response.status = found->second.status;
        response.set_content(found->second.body, found->second.contentType.c_str());
    });
    // Binding before the thread starts makes m_port final, so origin() is right as soon as the
    // constructor returns.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // A stop() that comes before the server runs would not end listen_after_bind().
    for (int i = 0; i < 500 && !m_server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TestHttpServer::~TestHttpServer() {
    m_server.stop();
    // The thread uses m_server, so it must end before the members are destroyed.
    if (m_thread.joinable())
        m_thread.join();
}

void TestHttpServer::answer(const std::string& path, Answer answer) {
    std::lock_guard lock(m_mutex);
    m_answers[path] = std::move(answer);
}

std::vector<TestHttpServer::Request> TestHttpServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

QString TestHttpServer::origin() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

} // namespace merova::test
