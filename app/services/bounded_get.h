#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <optional>

namespace merova {

// A server's answer: its status and whole body.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
};

// One plain GET through the service network (no service headers, no cache), bounded in time and
// size. Nothing when no answer came within the limit, the connection failed, the body grew past
// maxBytes, or the canceller went away before the end (which aborts the request at once).
QCoro::Task<std::optional<HttpAnswer>> boundedGet(QUrl url, std::chrono::milliseconds limit, qint64 maxBytes,
                                                  QPointer<QObject> canceller);

} // namespace merova
