#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>

namespace merova {

// How long a service request may go without a byte moving before it is given up as failed. Without
// it a service that accepts the connection and never answers would hold its caller for ever.
inline constexpr std::chrono::milliseconds kServiceTransferTimeout{30000};

// One request to the camera service, described as data.
struct ServiceRequest {
    // Names the operation in the log; nothing else of the request is ever logged.
    const char* operation = "";
    QByteArray verb;
    // Appended to AppConstants::baseUrl.
    QString path;
    // Appended as one more path segment, percent-encoded so that no id can reach another path.
    std::optional<QString> streamId;
    // In the order given; keys and values are percent-encoded.
    QList<std::pair<QString, QString>> query;
    std::optional<QByteArray> body;
    bool sendsToken = true;
    std::chrono::milliseconds transferTimeout = kServiceTransferTimeout;
};

// Sends the request with the service's headers on the thread's service network and gives the
// answer's body, unread, when the status is 200-299; nothing otherwise (a transfer that times out
// included). Never throws.
QCoro::Task<std::optional<QByteArray>> sendServiceRequest(ServiceRequest request);

} // namespace merova
