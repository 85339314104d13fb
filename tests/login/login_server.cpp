/*
 * Serves a canned login answer on a free loopback port from its own thread, so a client aimed at
 * apiBase() can be tested over real HTTP. The handler runs on server threads while the test calls
 * setAnswer() and the getters, so m_mutex guards the answer, the counter and the last body.
 * Binding comes before the thread starts, so the port is already known when the constructor
 * returns.
 */
#include "login_server.h"

#include <chrono>
#include <thread>

namespace merova::test {

LoginServer::LoginServer() {
    m_server.Post("/api/v1/Users/login",
                  [this](const httplib::Request& request, httplib::Response& response) {
                      std::lock_guard lock(m_mutex);
                      ++m_loginRequests;
                      m_lastRequestBody = request.body;
                      response.set_content(m_answer, "application/json");
                  });
    // Gives a negative value on failure; no thread is then started and isListening() stays false.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port > 0) {
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // A stop() that comes before the server runs would not end listen_after_bind().
        for (int i = 0; i < 500 && !m_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

LoginServer::~LoginServer() {
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString LoginServer::apiBase() const {
    return QStringLiteral("http://127.0.0.1:%1/api/v1/").arg(m_port);
}

void LoginServer::setAnswer(std::string body) {
    std::lock_guard lock(m_mutex);
    m_answer = std::move(body);
}

int LoginServer::loginRequests() const {
    std::lock_guard lock(m_mutex);
    return m_loginRequests;
}

std::string LoginServer::lastRequestBody() const {
    std::lock_guard lock(m_mutex);
    return m_lastRequestBody;
}

} // namespace merova::test
