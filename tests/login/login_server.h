#pragma once

#include <httplib.h>

#include <QString>

#include <mutex>
#include <string>
#include <thread>

namespace merova::test {

// A service on 127.0.0.1 whose login answers a fixed JSON body; it counts the login requests and
// keeps the body of the last one.
class LoginServer final {
public:
    LoginServer();
    ~LoginServer();
    LoginServer(const LoginServer&) = delete;
    LoginServer& operator=(const LoginServer&) = delete;

    bool isListening() const { return m_port > 0; }
    QString apiBase() const;

    void setAnswer(std::string body);
    int loginRequests() const;
    std::string lastRequestBody() const;

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::string m_answer;
    int m_loginRequests = 0;
    std::string m_lastRequestBody;
};

} // namespace merova::test
