/*
 * Answers the HTTP requests for playlists, segments, clip files and pictures. The playlist
 * handlers look up a camera or clip, check that it can be shown and let the playlist functions
 * write the text. The clip file handler turns a clip's recorded spans into the same pieces its
 * playlist lists and has them joined into one MP4, drawing the bytes from the helper that also
 * serves single segments. What cannot be found is answered with 404, a failure to make or open a
 * clip file or segment with 500. The handlers change one member of their own, the DVR request
 * counts, which have their own mutex.
 */
#include "sim/media_routes.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <memory>
#include <optional>

namespace merova::sim {
namespace {

constexpr int kLiveWindow = 5;
// The longest DVR playlist in seconds: a length of 86400 is still served, 86401 is answered with
// 404.
constexpr std::int64_t kMaxDvrWindow = 24 * 3600;
constexpr auto kPlaylistType = "application/vnd.apple.mpegurl";

std::int64_t nowSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

// None means that the file could not be opened; an empty file gives an empty array, which still
// counts as found.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// A path that is none and a file that cannot be opened end in the same 404, so callers can pass on
// a failed lookup as it is.
void sendFile(const std::optional<QString>& file, const char* type, httplib::Response& response) {
    const auto bytes = file ? readFile(*file) : std::nullopt;
    if (!bytes) {
        response.status = 404;
        return;
    }
    response.set_content(bytes->toStdString(), type);
}

void sendPlaylist(const std::optional<QString>& playlist, httplib::Response& response) {
    if (!playlist) {
        response.status = 404;
        return;
    }
    response.set_content(playlist->toStdString(), kPlaylistType);
}

} // namespace

// The loop is copied from the moment store, so that playlists and encoded segments agree on
// segment length and numbering. The sources, the store and the clip files are held by reference
// and must outlive this object.
MediaRoutes::MediaRoutes(Sources sources, MomentStore& moments, ClipFiles& clipFiles, int dvrNotReadyCount)
    : m_sources(sources), m_moments(moments), m_clipFiles(clipFiles), m_loop(moments.loop()),
      m_dvrNotReadyCount(dvrNotReadyCount) {}

// The handlers capture this object, so it must live as long as the server can call them. Order
// matters, because the server takes the first pattern that matches: "/hls/clips/live.m3u8" fits
// both the clip and the live pattern and is answered as the clip "live".
void MediaRoutes::registerOn(httplib::Server& server, FaultRoutes& faults) {
    const auto bind = [this](void (MediaRoutes::*member)(const httplib::Request&, httplib::Response&)) {
        return Handler([this, member](const httplib::Request& request, httplib::Response& response) {
            (this->*member)(request, response);
        });
    };
    const QString hls = QStringLiteral("hls");
    server.Get("/hls/clips/([^/]+)\\.m3u8", faults.hooked(hls, bind(&MediaRoutes::clipPlaylist)));
    server.Get("/clips/([^/]+)\\.mp4",
               faults.hooked(QStringLiteral("clipFile"), bind(&MediaRoutes::clipFile)));
    server.Get("/hls/([^/]+)/live\\.m3u8", faults.hooked(hls, bind(&MediaRoutes::livePlaylist)));
    server.Get("/hls/([^/]+)/live-([0-9]+)-([0-9]+)\\.m3u8",
               faults.hooked(hls, bind(&MediaRoutes::dvrPlaylist)));
    // The index may carry a minus sign, since segments before the epoch have negative numbers.
    server.Get("/hls/([^/]+)/seg-(-?[0-9]+)\\.ts", bind(&MediaRoutes::segment));
    server.Get("/images/thumbnails/([^/]+)\\.jpg", bind(&MediaRoutes::thumbnail));
    server.Get("/images/avatars/([^/]+)\\.jpg", bind(&MediaRoutes::avatar));
}

void MediaRoutes::livePlaylist(const httplib::Request& request, httplib::Response& response) {
    const QString id = pathArgument(request);
    const auto camera = m_sources.cameras.find(id);
    if (!camera || !camera_status::isBroadcasting(camera->status)) {
        response.status = 404;
        return;
    }
    // The sim:: prefix is needed: inside the class, the member of the same name hides the free
    // function.
    sendPlaylist(sim::livePlaylist(m_loop, nowSeconds(), kLiveWindow, m_sources.urls.segments(id)), response);
}

void MediaRoutes::dvrPlaylist(const httplib::Request& request, httplib::Response& response) {
    const QString id = pathArgument(request);
    bool ok = false;
    const std::int64_t start = pathArgument(request, 2).toLongLong(&ok);
    // The length is parsed only if the start was valid, because a second conversion would
    // overwrite ok and hide the first failure. Digits alone do not guarantee success: a number too
    // large for 64 bits fails too.
    const std::int64_t length = ok ? pathArgument(request, 3).toLongLong(&ok) : 0;
    const std::int64_t now = nowSeconds();
    // The preparing check comes last because it counts the request; one refused by an earlier
    // condition must not use up a step of the count.
    if (!ok || length <= 0 || length > kMaxDvrWindow || !m_sources.cameras.isRecordedAt(id, start, now) ||
        dvrStillPreparing(request.path)) {
        response.status = 404;
        return;
    }
    // No spans become an empty list, for which recordedPlaylist returns none, so the answer is
    // again a 404.
    const auto spans =
        m_sources.cameras.spansWithin(id, start, start + length, now).value_or(std::vector<Span>{});
    sendPlaylist(recordedPlaylist(m_loop, spans, m_sources.urls.segments(id)), response);
}

bool MediaRoutes::dvrStillPreparing(const std::string& path) {
    // The first request finds the recording; the next N find it still being prepared, as the
    // client's probe expects of a service that assembles the playlist on demand.
    std::lock_guard lock(m_dvrMutex);
    // The count before this request decides. With m_dvrNotReadyCount = 2, a path is served on its
    // first request (seen 0), refused on the second and third (1 and 2) and served from the fourth
    // on; with 0 it is never refused.
    const int seen = m_dvrRequests[path]++;
    return seen >= 1 && seen <= m_dvrNotReadyCount;
}

// Only a clip that is ready at this moment has a playlist. The same now serves the status check
// and the span lookup, so both judge the same instant.
void MediaRoutes::clipPlaylist(const httplib::Request& request, httplib::Response& response) {
    const auto clip = m_sources.clips.find(pathArgument(request));
    const std::int64_t now = nowSeconds();
    if (!clip || clip->statusAt(now) != clip_status::kReady) {
        response.status = 404;
        return;
    }
    const auto spans = m_sources.cameras.spansWithin(clip->cameraId, clip->from, clip->to, now)
                           .value_or(std::vector<Span>{});
    sendPlaylist(recordedPlaylist(m_loop, spans, m_sources.urls.segments(clip->cameraId)), response);
}

// Builds a text naming everything that shapes the clip's bytes, lets ClipFiles find or cut the
// file for that text, and streams the result. Whatever else comes to change the picture of a
// segment must enter the text too, or an outdated file would be reused.
void MediaRoutes::clipFile(const httplib::Request& request, httplib::Response& response) {
    const auto clip = m_sources.clips.find(pathArgument(request));
    const std::int64_t now = nowSeconds();
    const auto camera = clip ? m_sources.cameras.find(clip->cameraId) : std::nullopt;
    if (!clip || !camera || clip->statusAt(now) != clip_status::kReady) {
        response.status = 404;
        return;
    }
    const auto spans = m_sources.cameras.spansWithin(clip->cameraId, clip->from, clip->to, now)
                           .value_or(std::vector<Span>{});
    const std::vector<SegmentPiece> pieces = recordedSegments(m_loop, spans);
    const QString variant = camera->seed.variant;
    // The loop's files name the picture and the zone names the local times burned into it.
    QString content = m_sources.segments.segmentFile(variant, 0).value_or(QString()) + QLatin1Char('\n') +
                      QString::fromUtf8(QTimeZone::systemTimeZoneId()) + QLatin1Char('\n');
    // The start belongs in the text beside the index, since a segment cut at its start holds other
    // bytes than the whole one: segment 1 from second 3 adds "1 3", the whole one "1 2".
    for (const SegmentPiece& piece : pieces)
        content += QStringLiteral("%1 %2\n").arg(piece.index).arg(piece.from);
    QString error;
    // The callback refers to the local pieces and variant, so it may be used only until fileOf
    // returns. Its n indexes pieces, which the count passed along keeps in range.
    const auto cut = m_clipFiles.fileOf(
        content, static_cast<int>(pieces.size()),
        [&](int n, QString* why) { return this->piece(variant, pieces[n], why); }, &error);
    if (!cut) {
        response.status = 500;
        response.set_content(error.toStdString(), "text/plain");
        return;
    }
    // The content provider runs after this handler has returned, so it must share ownership of the
    // open file. A shared pointer also makes the lambda copyable, which QFile itself is not.
    auto file = std::make_shared<QFile>(cut->path);
    if (!file->open(QIODevice::ReadOnly)) {
        response.status = 500;
        return;
    }
    response.set_header("ETag", QStringLiteral("\"%1\"").arg(cut->key).toStdString());
    // Streamed from the file: a three-hour clip is far too big to hold in memory.
    response.set_content_provider(
        static_cast<std::size_t>(file->size()), "video/mp4",
        [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // One call sends at most 64 KiB and the server calls again with a later offset: 150000
            // bytes go out as 65536, 65536 and 18928. A failed seek or an empty read returns
            // false, which ends the transfer.
            constexpr std::size_t kChunk = 64 * 1024;
            if (!file->seek(static_cast<qint64>(offset)))
                return false;
            const QByteArray bytes = file->read(static_cast<qint64>(std::min(length, kChunk)));
            return !bytes.isEmpty() && sink.write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        });
}

// Hands the moment store a way to find the variant's loop files by number. The lookup holds its
// own copy of the variant, not a reference to the argument.
std::optional<QByteArray> MediaRoutes::piece(const QString& variant, SegmentPiece piece, QString* error) {
    return m_moments.piece(
        variant, piece, [this, variant](int file) { return m_sources.segments.segmentFile(variant, file); },
        error);
}

void MediaRoutes::segment(const httplib::Request& request, httplib::Response& response) {
    const auto camera = m_sources.cameras.find(pathArgument(request));
    bool ok = false;
    const std::int64_t index = pathArgument(request, 2).toLongLong(&ok);
    const std::int64_t start = index * m_loop.seconds;
    // Without "from" the whole segment is meant. The parameter is parsed only if the index was
    // valid, so its success cannot cover up a bad index.
    const std::int64_t from = ok && request.has_param("from")
                                  ? QString::fromStdString(request.get_param_value("from")).toLongLong(&ok)
                                  : start;
    // The start must lie inside the segment: with 2-second segments, segment 1 accepts 2 and 3 but
    // not 4. Asking for loop file 0 first makes a variant without a loop a 404 instead of a 500
    // from the encoding.
    if (!camera || !ok || from < start || from >= start + m_loop.seconds ||
        !m_sources.segments.segmentFile(camera->seed.variant, 0)) {
        response.status = 404;
        return;
    }
    QString error;
    const auto bytes = piece(camera->seed.variant, {index, from}, &error);
    if (!bytes) {
        response.status = 500;
        response.set_content(error.toStdString(), "text/plain");
        return;
    }
    response.set_content(bytes->toStdString(), "video/mp2t");
}

void MediaRoutes::thumbnail(const httplib::Request& request, httplib::Response& response) {
    const auto camera = m_sources.cameras.find(pathArgument(request));
    sendFile(camera ? m_sources.segments.thumbnailFile(camera->seed.variant) : std::nullopt, "image/jpeg",
             response);
}

void MediaRoutes::avatar(const httplib::Request& request, httplib::Response& response) {
    // The avatar path is wrapped in an optional so that both branches have one type; the account
    // only decides whether the common picture is sent.
    sendFile(m_sources.accounts.find(pathArgument(request)) ? std::optional(m_sources.segments.avatarFile())
                                                            : std::nullopt,
             "image/jpeg", response);
}

} // namespace merova::sim
