#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace merova::bench {

// The clip requests of the camera service that a picture or a benchmark run needs ready before it
// opens a window: blocking calls on a loopback service, made before any event loop runs.
class ServiceClips {
public:
    struct Clip {
        qint64 status = 0;
        QString fileUrl;
    };
    static constexpr qint64 kPreparing = 1;
    static constexpr qint64 kReady = 4;

    // `apiBase` as the client takes it: "http://127.0.0.1:PORT/api/v1/".
    ServiceClips(const QString& apiBase, std::string token, std::string cameraId);

    // The end of the camera's recording, if it has one.
    std::optional<QDateTime> recordingEnd() const;
    // Asks the service to cut a clip; whether it took the request.
    bool create(const QDateTime& from, const QDateTime& to) const;
    // Asks for a five-minute clip ending five minutes before the recording's end.
    bool createRecent() const;
    // The camera's clips in the service's order; empty when the list cannot be read.
    std::vector<Clip> list() const;
    // The file of a ready clip: asks for one when none is ready or being cut, then waits for it.
    std::optional<QString> readyClip(std::chrono::milliseconds wait) const;
    // Reads a file through once, so that the service has cut it before anyone measures it.
    bool fetch(const QString& fileUrl) const;

private:
    std::string m_host;
    int m_port = 0;
    std::string m_apiPath;
    std::string m_token;
    std::string m_cameraId;
};

} // namespace merova::bench
