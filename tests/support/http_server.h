#pragma once

#include <httplib.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace merova::test {

// An httplib::Server on 127.0.0.1 (a free port) served from a thread of its own. Routes and options
// are set on server() before listen(). The destructor stops the server and joins the thread, so an
// owner declares this member after everything its routes touch.
class LoopbackHttpServer final {
public:
    LoopbackHttpServer() = default;
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& server() { return m_server; }
    // Binds a free port and waits (bounded) until the server runs; false when either fails.
    bool listen();
    bool isRunning() const { return m_server.is_running(); }

    QString origin() const;  // "http://127.0.0.1:<port>"
    QString apiBase() const; // origin() + "/api/v1/"

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

struct CannedAnswer {
    int status = 404;
    std::string body;
    std::string contentType = "application/json";
};

// A service on 127.0.0.1 that notes every request and answers from what was set per route
// ("GET /api/v1/Category"); any other route gets 404. Stopped by its destructor.
class CannedHttpServer final {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string contentLanguage;
        std::string body;

        std::string route() const { return method + ' ' + path; }
    };
    using Handler = std::function<CannedAnswer(const httplib::Request&)>;

    CannedHttpServer();

    bool isRunning() const { return m_http.isRunning(); }
    QString origin() const { return m_http.origin(); }
    QString apiBase() const { return m_http.apiBase(); }

    // The same answer to every request on the route.
    void answer(const std::string& route, CannedAnswer answer);
    // The answer the handler makes of each request on the route.
    void on(const std::string& route, Handler handler);

    std::vector<Request> requests() const;
    // The requests on one route ("POST /api/v1/Users/login"), in order.
    std::vector<Request> requests(const std::string& route) const;
    // "METHOD /path" of every request, in order.
    QStringList log() const;

private:
    void serve(const httplib::Request& request, httplib::Response& response);

    mutable std::mutex m_mutex;
    std::map<std::string, Handler> m_handlers;
    std::vector<Request> m_requests;
    LoopbackHttpServer m_http;
};

} // namespace merova::test
