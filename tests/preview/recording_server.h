#pragma once

#include "support/http_server.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace merova::test {

// A camera's recording served on 127.0.0.1 as the service serves it: DVR playlists
// "/hls/cam-1/live-<start>-3600.m3u8" over the range [from, to), in 2 s segments aligned on the
// epoch, each "/hls/cam-1/seg-<n>.ts" a solid colour (kColours[n % 4]) made once by ffmpeg at
// 320 x 240. It notes every request, can answer 404 to the next playlists, and can hold segment
// answers until released.
class RecordingServer final {
public:
    static constexpr int kSegmentSeconds = 2;
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    static inline const QColor kColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

    // Nothing when ffmpeg or the server fails; `error` says why.
    static std::unique_ptr<RecordingServer> start(std::int64_t from, std::int64_t to, QString* error);
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    QString liveUrl() const;
    static QString playlistPath(std::int64_t start);
    static QString segmentPath(std::int64_t index);
    // The colour of the segment that holds the moment.
    static QColor colourAt(std::int64_t moment);

    // "GET /path" of every request, in order; empties the record.
    std::vector<QString> takeRequests();
    std::vector<QString> requests() const;
    // The next `count` playlist requests get 404.
    void refusePlaylists(int count);
    // Segment answers wait (at most 20 s) from now until released.
    void holdSegments();
    void releaseSegments();
    // Segment requests that are waiting.
    int heldSegments() const;

private:
    RecordingServer(std::int64_t from, std::int64_t to) : m_from(from), m_to(to) {}
    bool makeSegments(QString* error);
    void note(const std::string& path);
    void playlist(const httplib::Request& request, httplib::Response& response);
    void segment(const httplib::Request& request, httplib::Response& response);

    const std::int64_t m_from;
    const std::int64_t m_to;
    std::vector<QByteArray> m_segments;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<QString> m_requests;
    int m_refusals = 0;
    bool m_holding = false;
    int m_held = 0;
    // Last: it stops (joining its handlers) before the rest goes.
    LoopbackHttpServer m_http;
};

} // namespace merova::test
