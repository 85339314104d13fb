#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace merova::test {

// Runs the event loop (deferred deletes included) until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

} // namespace merova::test

// Bounded waits that fail the GoogleTest test when the time is up (Qt's QTRY_ macros only log).
#define MEROVA_TRY_VERIFY(condition, milliseconds)                                                         \
    EXPECT_TRUE(::merova::test::waitUntil([&] { return static_cast<bool>(condition); }, milliseconds))     \
        << "timed out waiting for: " #condition
#define MEROVA_TRY_COMPARE(actual, expected, milliseconds)                                                 \
    EXPECT_TRUE(::merova::test::waitUntil([&] { return (actual) == (expected); }, milliseconds))           \
        << "timed out waiting for: " #actual " == " #expected
