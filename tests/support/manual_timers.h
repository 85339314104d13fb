/*
 * A timer registers itself with its clock when built, start() turns a delay into a due time on
 * that clock, and advance() runs the callbacks that have come due. The timers hold a reference to
 * the clock, so it must outlive them.
 */
#pragma once

#include "state/live_reconnect.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace merova::test {

// Wake-ups on a clock the test moves by hand; due timers fire in the order of their times.
class ManualTimers final : public TimerSource {
    class Timer final : public OneShotTimer {
    public:
        Timer(ManualTimers& clock, std::function<void()> onTimeout)
            : m_clock(clock), m_onTimeout(std::move(onTimeout)) {
            m_clock.m_timers.push_back(this);
        }
        ~Timer() override { std::erase(m_clock.m_timers, this); }
        void start(std::chrono::milliseconds delay) override { m_due = m_clock.m_now + delay; }
        void stop() override { m_due.reset(); }
        bool isActive() const override { return m_due.has_value(); }

        ManualTimers& m_clock;
        std::function<void()> m_onTimeout;
        std::optional<std::chrono::milliseconds> m_due;
    };

public:
    std::unique_ptr<OneShotTimer> createTimer(std::function<void()> onTimeout) override {
        return std::make_unique<Timer>(*this, std::move(onTimeout));
    }
    // Scans afresh after each callback, which may start, stop or create timers. A timer that
    // re-arms itself for 40 ms fires at 40 and 80 within advance(100) and stays due at 120.
    void advance(std::chrono::milliseconds span) {
        const auto target = m_now + span;
        for (;;) {
            Timer* next = nullptr;
            for (Timer* timer : m_timers)
                if (timer->m_due && *timer->m_due <= target && (!next || *timer->m_due < *next->m_due))
                    next = timer;
            if (!next)
                break;
            // Disarmed before the callback runs, so a start() inside it is kept.
            m_now = *std::exchange(next->m_due, std::nullopt);
            next->m_onTimeout();
        }
        m_now = target;
    }
    std::chrono::milliseconds now() const { return m_now; }
    std::size_t timerCount() const { return m_timers.size(); }

private:
    std::chrono::milliseconds m_now{0};
    std::vector<Timer*> m_timers;
};

} // namespace merova::test
