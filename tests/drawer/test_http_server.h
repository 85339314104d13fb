#pragma once

#include <httplib.h>

#include <QString>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace merova::test {

// An HTTP server on 127.0.0.1 (free port) in its own thread. Every request is noted; answers come
// from the routes set with answer() (404 for anything else). Stopped by the destructor.
class TestHttpServer final {
public:
    struct Request {
        std::string path;
        std::string contentLanguage;
    };
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    void answer(const std::string& path, Answer answer);
    std::vector<Request> requests() const;

    QString origin() const; // "http://127.0.0.1:<port>"
    QString apiBase() const { return origin() + QStringLiteral("/api/v1/"); }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::map<std::string, Answer> m_answers;
};

} // namespace merova::test
