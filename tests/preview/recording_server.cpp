#include "recording_server.h"

#include "support/ffmpeg_media.h"

#include <QDateTime>

#include <chrono>

namespace merova::test {

// Gives null on failure, with the reason in error, which must not be null.
std::unique_ptr<RecordingServer> RecordingServer::start(std::int64_t from, std::int64_t to, QString* error) {
    std::unique_ptr<RecordingServer> server(new RecordingServer(from, to));
    if (!server->makeSegments(error))
        return nullptr;
    httplib::Server& http = server->m_http.server();
    // The handlers keep this plain pointer; it stays valid when the unique_ptr is returned, since
    // the object itself does not move.
    RecordingServer* self = server.get();
    http.Get(R"(/hls/cam-1/live-(\d+)-3600\.m3u8)",
             [self](const httplib::Request& request, httplib::Response& response) {
                 self->playlist(request, response);
             });
    http.Get(R"(/hls/cam-1/seg-(\d+)\.ts)",
             [self](const httplib::Request& request, httplib::Response& response) {
                 self->segment(request, response);
             });
    // Comes after the segments and routes are in place, so no request can meet a half-built
    // server.
    if (!server->m_http.listen()) {
        *error = QStringLiteral("cannot serve on 127.0.0.1");
        return nullptr;
    }
    return server;
}

RecordingServer::~RecordingServer() {
    // Wakes handlers still waiting in segment(), which could otherwise hold up the shutdown until
    // their 20 s run out.
    releaseSegments();
}

bool RecordingServer::makeSegments(QString* error) {
    // Segments are stored in the order of kColours, which lets colourAt() foretell the colour that
    // segment() serves.
    for (const QColor& colour : kColours) {
        const auto segment = makeMedia(
            {"-f", "lavfi", "-i",
             QStringLiteral("color=c=%1:size=%2x%3:rate=25").arg(colour.name()).arg(kWidth).arg(kHeight),
             "-t", QString::number(kSegmentSeconds), "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
             "yuv420p", "-g", "25"},
            QStringLiteral("mpegts"), error);
        if (!segment)
            return false;
        m_segments.push_back(*segment);
    }
    return true;
}

QString RecordingServer::liveUrl() const {
    return m_http.origin() + QStringLiteral("/hls/cam-1/live.m3u8");
}

QString RecordingServer::playlistPath(std::int64_t start) {
    return QStringLiteral("/hls/cam-1/live-%1-3600.m3u8").arg(start);
}

QString RecordingServer::segmentPath(std::int64_t index) {
    return QStringLiteral("/hls/cam-1/seg-%1.ts").arg(index);
}

QColor RecordingServer::colourAt(std::int64_t moment) {
    // Moments within one segment share a colour, and the colours repeat every four segments. The
    // moment must not be negative, or the remainder would be no valid index.
    return kColours[(moment / kSegmentSeconds) % 4];
}

void RecordingServer::note(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_requests.push_back(QStringLiteral("GET ") + QString::fromStdString(path));
}

std::vector<QString> RecordingServer::takeRequests() {
    std::lock_guard lock(m_mutex);
    // Taken and emptied under one lock, so a request arriving meanwhile is neither lost nor
    // reported twice.
    return std::exchange(m_requests, {});
}

std::vector<QString> RecordingServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void RecordingServer::refusePlaylists(int count) {
    std::lock_guard lock(m_mutex);
    // Replaces what was left of an earlier count instead of adding to it.
    m_refusals = count;
}

void RecordingServer::holdSegments() {
    std::lock_guard lock(m_mutex);
    m_holding = true;
}

void RecordingServer::releaseSegments() {
    {
        std::lock_guard lock(m_mutex);
        m_holding = false;
    }
    // Notified after the lock is gone, so a woken handler does not run straight into a held mutex.
    m_released.notify_all();
}

int RecordingServer::heldSegments() const {
    std::lock_guard lock(m_mutex);
    return m_held;
}

void RecordingServer::playlist(const httplib::Request& request, httplib::Response& response) {
    note(request.path);
    const std::int64_t start = std::stoll(request.matches[1].str());
    {
        std::lock_guard lock(m_mutex);
        // The recording covers m_from up to but not including m_to. A start outside it also uses
        // up one pending refusal.
        if (m_refusals > 0 || start < m_from || start >= m_to) {
            m_refusals = std::max(0, m_refusals - 1);
            response.status = 404;
            return;
        }
    }
    const std::int64_t first = start / kSegmentSeconds;
    // The end is exclusive, hence the - 1: an end exactly on a segment border does not list the
    // segment that begins there.
    const std::int64_t last = (std::min(start + 3600, m_to) - 1) / kSegmentSeconds;
    // The date is that of the first segment's start, which lies before the requested start when
    // that falls inside a segment.
    const QString date =
        QDateTime::fromSecsSinceEpoch(first * kSegmentSeconds, Qt::UTC).toString(Qt::ISODateWithMs);
    QString text =
        QStringLiteral("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:%1\n#EXT-X-MEDIA-SEQUENCE:%2\n"
                       "#EXT-X-PLAYLIST-TYPE:VOD\n#EXT-X-PROGRAM-DATE-TIME:%3\n")
            .arg(kSegmentSeconds)
            .arg(first)
            .arg(date);
    for (std::int64_t index = first; index <= last; ++index)
        text += QStringLiteral("#EXTINF:%1.000,\nseg-%2.ts\n").arg(kSegmentSeconds).arg(index);
    text += QStringLiteral("#EXT-X-ENDLIST\n");
    response.set_content(text.toStdString(), "application/vnd.apple.mpegurl");
}

void RecordingServer::segment(const httplib::Request& request, httplib::Response& response) {
    note(request.path);
    const std::int64_t index = std::stoll(request.matches[1].str());
    {
        std::unique_lock lock(m_mutex);
        ++m_held;
        // The wait gives up the mutex, so releaseSegments() can get in. With nothing held it
        // returns at once; after 20 s the segment is served even if still held, so a forgotten
        // release cannot block for good.
        m_released.wait_for(lock, std::chrono::seconds(20), [this] { return !m_holding; });
        --m_held;
    }
    // Read without the lock: the segments do not change once the server listens.
    const QByteArray& bytes = m_segments[static_cast<std::size_t>(index % 4)];
    response.set_content(bytes.constData(), static_cast<std::size_t>(bytes.size()), "video/mp2t");
}

} // namespace merova::test
