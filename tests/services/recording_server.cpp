/*
 * Accepts local connections, records each complete request and replies with a canned response.
 * Bytes collect in one buffer per socket; onReadyRead appends to it and calls takeRequest until
 * that returns false. takeRequest parses and stores a request, then passes on the result of
 * answer, which is true only when the connection may carry another request. Queued responses are
 * shared by all connections and go out in the order the requests become complete.
 */
#include "recording_server.h"

#include <QHostAddress>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace merova::testing {

QList<QByteArray> RecordedRequest::headerNames() const {
    QList<QByteArray> names;
    for (const auto& header : headers)
        names.append(header.first);
    return names;
}

QList<QByteArray> RecordedRequest::values(const QByteArray& name) const {
    QList<QByteArray> found;
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            found.append(header.second);
    }
    return found;
}

RecordingServer::RecordingServer() {
    connect(&m_server, &QTcpServer::newConnection, this, &RecordingServer::onConnection);
    // Port 0 lets the system pick a free port, which baseUrl() then reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString RecordingServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/api/v1/").arg(m_server.serverPort());
}

void RecordingServer::onConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        ++m_acceptedConnections;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // Dropping the buffer here invalidates the reference that onReadyRead and takeRequest
        // hold, so neither may touch it once the socket has disconnected.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void RecordingServer::onReadyRead(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // A kept-alive connection may bring the next request behind this one.
    while (socket->state() == QAbstractSocket::ConnectedState && takeRequest(socket, buffer)) {
    }
}

bool RecordingServer::takeRequest(QTcpSocket* socket, QByteArray& buffer) {
    const auto headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;

    RecordedRequest request;
    request.peerPort = socket->peerPort();
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    const auto question = request.target.indexOf('?');
    request.path = question < 0 ? request.target : request.target.left(question);
    if (question >= 0) {
        // Splitting comes before decoding, so an encoded separator stays inside its value:
        // "x=1%262" gives the pair "x" and "1&2".
        for (const QByteArray& item : request.target.mid(question + 1).split('&')) {
            const auto equals = item.indexOf('=');
            request.query.append(
                {QByteArray::fromPercentEncoding(item.left(equals)),
                 QByteArray::fromPercentEncoding(equals < 0 ? QByteArray() : item.mid(equals + 1))});
        }
    }
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        // Only the first colon separates, so a port in a Host value is kept.
        const auto colon = line.indexOf(':');
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    // The 4 is the blank-line separator. With headerEnd 100 and a length of 20, 124 bytes are
    // needed; with fewer, the buffer stays untouched and parsing starts over when more data
    // arrives.
    if (buffer.size() < headerEnd + 4 + contentLength)
        return false;
    request.body = buffer.mid(headerEnd + 4, contentLength);
    buffer.remove(0, headerEnd + 4 + contentLength);
    // Stored before answering, so requests that get silence or a broken reply are recorded as
    // well.
    m_requests.append(std::move(request));
    return answer(socket);
}

bool RecordingServer::answer(QTcpSocket* socket) {
    const CannedResponse response = m_queue.isEmpty() ? m_default : m_queue.takeFirst();
    if (response.silent)
        return false;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Canned\r\n";
    head += m_keepAlive ? "Content-Type: application/json\r\nConnection: keep-alive\r\n"
                        : "Content-Type: application/json\r\nConnection: close\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (response.stallMidBody) {
        // Eight body bytes are announced as 1008, which leaves the client waiting for 1000 that
        // never come.
        head += "Content-Length: " + QByteArray::number(response.body.size() + 1000) + "\r\n\r\n";
        socket->write(head + response.body);
        return false;
    }
    if (response.resetMidBody) {
        head += "Content-Length: " + QByteArray::number(response.body.size() + 1000) + "\r\n\r\n";
        socket->write(head + response.body);
        socket->flush();
        // abort() discards unsent data, so the partial body has to be written out first; the wait
        // lasts at most one second.
        socket->waitForBytesWritten(1000);
        // A zero linger time turns the close into a reset.
        const linger noLinger{1, 0};
#ifdef Q_OS_WIN
        ::setsockopt(static_cast<SOCKET>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER,
                     reinterpret_cast<const char*>(&noLinger), sizeof noLinger);
#else
        ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &noLinger,
                     sizeof noLinger);
#endif
        // This emits disconnected before returning, which removes the caller's buffer; returning
        // false ends the loop before it is used again.
        socket->abort();
        return false;
    }
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
    socket->write(head + response.body);
    if (!m_keepAlive) {
        // The socket closes only after the pending reply is written.
        socket->disconnectFromHost();
        return false;
    }
    return true;
}

} // namespace merova::testing
