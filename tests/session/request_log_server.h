#pragma once

#include <httplib.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace merova::test {

struct CannedAnswer {
    int status = 404;
    std::string body;
};

// An HTTP service on 127.0.0.1 (a free port) that logs every request as "METHOD /path" and answers
// from handlers set per route; unknown routes get 404. Stopped by the destructor.
class RequestLogServer final {
public:
    using Handler = std::function<CannedAnswer(const httplib::Request&)>;

    RequestLogServer();
    ~RequestLogServer();
    RequestLogServer(const RequestLogServer&) = delete;
    RequestLogServer& operator=(const RequestLogServer&) = delete;

    bool isRunning() const { return m_port > 0; }
    // "http://127.0.0.1:<port>/api/v1/"
    QString apiBase() const;

    // route: "GET /api/v1/Category"
    void on(const std::string& route, Handler handler);
    QStringList requests() const;
    void clearLog();

private:
    void serve(const httplib::Request& request, httplib::Response& response);

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, Handler> m_handlers;
    QStringList m_log;
};

} // namespace merova::test
