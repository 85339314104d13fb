#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace merova {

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
};

// Sends the request with the service's headers and gives the answer's body, unread, when the status
// is 200-299; nothing otherwise. Never throws.
QCoro::Task<std::optional<QByteArray>> sendServiceRequest(ServiceRequest request);

} // namespace merova
