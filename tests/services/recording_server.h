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
    quint16 peerPort = 0; // the client's end of the connection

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
    // Sends the head and the start of a longer body, then nothing more; the connection stays open.
    static CannedResponse stallAfter(QByteArray partialBody) {
        CannedResponse response(200, std::move(partialBody));
        response.stallMidBody = true;
        return response;
    }
    // Reads the request and never answers; the connection stays open until the client leaves.
    static CannedResponse silence() {
        CannedResponse response;
        response.silent = true;
        return response;
    }

    int status = 200;
    QByteArray body;
    HeaderList headers; // sent as they are
    bool resetMidBody = false;
    bool silent = false;
    bool stallMidBody = false;
};

// A plain HTTP/1.1 listener on 127.0.0.1 that reads each request byte by byte, so that it sees the
// headers in the order the client sent them, and answers with queued canned responses (the default
// one when the queue is empty). Each answer closes its connection unless keep-alive is set.
class RecordingServer final : public QObject {
    Q_OBJECT
public:
    RecordingServer();

    QString baseUrl() const; // "http://127.0.0.1:<port>/api/v1/"
    void enqueue(CannedResponse response) { m_queue.append(std::move(response)); }
    void setDefaultResponse(CannedResponse response) { m_default = std::move(response); }
    const QList<RecordedRequest>& requests() const { return m_requests; }
    // Answers leave the connection open for the client's next request.
    void setKeepAlive(bool keepAlive) { m_keepAlive = keepAlive; }
    int acceptedConnections() const { return m_acceptedConnections; }

private:
    void onConnection();
    void onReadyRead(QTcpSocket* socket);
    // Takes one whole request off the buffer and answers it; false when none is whole yet or the
    // connection takes no further request.
    bool takeRequest(QTcpSocket* socket, QByteArray& buffer);
    bool answer(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<RecordedRequest> m_requests;
    QList<CannedResponse> m_queue;
    CannedResponse m_default;
    bool m_keepAlive = false;
    int m_acceptedConnections = 0;
};

} // namespace merova::testing
