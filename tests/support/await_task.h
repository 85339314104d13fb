#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace merova::test {

inline constexpr int kTaskWaitMs = 15000;

namespace detail {

// What an ended task leaves: its value, or for a void task only that it ended.
template <class T> using TaskOutcome = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// Runs the event loop until the task ends, for at most timeoutMs; nothing when it did not end. The
// outcome lives in shared state, so a task that outlives the wait never writes into a dead frame.
template <class T> std::optional<TaskOutcome<T>> runUntilDone(QCoro::Task<T> task, int timeoutMs) {
    struct State {
        std::optional<TaskOutcome<T>> outcome;
        QPointer<QEventLoop> loop;

        void end(TaskOutcome<T> value) {
            outcome = std::move(value);
            if (loop)
                loop->quit();
        }
    };
    auto state = std::make_shared<State>();
    QEventLoop loop;
    state->loop = &loop;
    auto continuation = [&] {
        if constexpr (std::is_void_v<T>)
            return task.then([state] { state->end({}); });
        else
            return task.then([state](T value) { state->end(std::move(value)); });
    }();
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // A task that ended at once has already quit a loop that was not running yet.
    if (!state->outcome)
        loop.exec();
    return std::move(state->outcome);
}

} // namespace detail

// The task's value once it ends within timeoutMs; nothing, and a failure of the running test at the
// caller's line, when it does not. (The builtins, unlike std::source_location, work with every
// compiler the project meets, clang 14 with libstdc++ among them.)
template <class T>
std::optional<T> awaitTask(QCoro::Task<T> task, int timeoutMs = kTaskWaitMs,
                           const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    auto value = detail::runUntilDone(std::move(task), timeoutMs);
    if (!value)
        ADD_FAILURE_AT(file, line) << "task did not end within " << timeoutMs << " ms";
    return value;
}

// Whether the task ended within timeoutMs.
inline bool awaitTask(QCoro::Task<void> task, int timeoutMs = kTaskWaitMs) {
    return detail::runUntilDone(std::move(task), timeoutMs).has_value();
}

} // namespace merova::test
