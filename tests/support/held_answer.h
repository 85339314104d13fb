#pragma once

#include "support/http_server.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace merova::test {

// An answer a server handler holds back until the test releases it, so that a test can act while a
// request is pending. A handler never waits longer than its bound, and the handler shares what it
// waits on, so neither a forgotten release nor the order of destruction can hang or break a test.
class HeldAnswer final {
public:
    explicit HeldAnswer(CannedAnswer answer, std::chrono::milliseconds bound = std::chrono::seconds(10))
        : m_gate(std::make_shared<Gate>()) {
        m_gate->answer = std::move(answer);
        m_gate->bound = bound;
    }
    ~HeldAnswer() { release(); }
    HeldAnswer(const HeldAnswer&) = delete;
    HeldAnswer& operator=(const HeldAnswer&) = delete;

    // The handler of a route; it blocks the server's thread, never the test's.
    CannedHttpServer::Handler handler() const {
        return [gate = m_gate](const httplib::Request&) {
            std::unique_lock lock(gate->mutex);
            gate->arrived = true;
            gate->changed.wait_for(lock, gate->bound, [&] { return gate->released; });
            return gate->answer;
        };
    }

    bool arrived() const {
        const std::lock_guard lock(m_gate->mutex);
        return m_gate->arrived;
    }

    void release() {
        const std::lock_guard lock(m_gate->mutex);
        m_gate->released = true;
        m_gate->changed.notify_all();
    }

private:
    struct Gate {
        CannedAnswer answer;
        std::chrono::milliseconds bound{};
        std::mutex mutex;
        std::condition_variable changed;
        bool arrived = false;
        bool released = false;
    };
    std::shared_ptr<Gate> m_gate;
};

} // namespace merova::test
