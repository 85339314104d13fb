#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

namespace merova::testing {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One request as it came over the wire.
struct RecordedRequest {
    QByteArray method;
    QByteArray target;  // raw, as sent
    QByteArray path;    // raw, before '?'
    HeaderList query;   // in order, percent-decoded
    HeaderList headers; // in order, as sent
    QByteArray body;

    QList<QByteArray> headerNames() const;
    QList<QByteArray> values(const QByteArray& name) const; // case-insensitive
};

struct CannedResponse {
    CannedResponse() = default;
    CannedResponse(int status, QByteArray body) : status(status), body(std::move(body)) {}

    static CannedResponse redirect(QByteArray location) {
        CannedResponse response(302, {});
        response.headers.append({QByteArray("Location"), std::move(location)});
        return response;
    }
    // Announces more body than it sends, then resets the connection.
    static CannedResponse resetAfter(QByteArray partialBody) {
        CannedResponse response(200, std::move(partialBody));
        response.resetMidBody = true;
        return response;
    }

    int status = 200;
    QByteArray body;
    HeaderList headers; // sent as they are
    bool resetMidBody = false;
};

// A plain HTTP/1.1 listener on 127.0.0.1 that reads each request byte by byte, so that it sees the
// headers in the order the client sent them, and answers with queued canned responses (the default
// one when the queue is empty). Each answer closes its connection.
class RecordingServer final : public QObject {
    Q_OBJECT
public:
    RecordingServer();

    QString baseUrl() const; // "http://127.0.0.1:<port>/api/v1/"
    void enqueue(CannedResponse response) { m_queue.append(std::move(response)); }
    void setDefaultResponse(CannedResponse response) { m_default = std::move(response); }
    const QList<RecordedRequest>& requests() const { return m_requests; }

private:
    void onConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<RecordedRequest> m_requests;
    QList<CannedResponse> m_queue;
    CannedResponse m_default;
};

} // namespace merova::testing
