/*
 * Makes a short stream once, then serves its folder as static files. start() goes in strict order:
 * folder, ffmpeg, mount, listen; the first step that fails fills the error and drops the
 * half-built server. Files written later land in the same folder, so they are served without
 * another mount.
 */
#include "support/hls_server.h"

#include "support/ffmpeg_media.h"

#include <QFile>

namespace merova::test {

std::unique_ptr<HlsServer> HlsServer::start(QString* error) {
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<HlsServer> server(new HlsServer());
    if (!server->m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return nullptr;
    }
    const QString folder = server->m_dir.path();
    // A segment can only begin at a key frame. At 25 frames per second, -g 25 puts one at least
    // every second, so the 4 s (100 frames) can be cut into 1 s segments. A list size of 0 keeps
    // every segment in the playlist.
    const auto failure = runFfmpeg({"-f",
                                    "lavfi",
                                    "-i",
                                    QStringLiteral("testsrc=size=%1x%2:rate=25").arg(kWidth).arg(kHeight),
                                    "-t",
                                    "4",
                                    "-c:v",
                                    "libx264",
                                    "-preset",
                                    "ultrafast",
                                    "-pix_fmt",
                                    "yuv420p",
                                    "-g",
                                    "25",
                                    "-f",
                                    "hls",
                                    "-hls_time",
                                    "1",
                                    "-hls_list_size",
                                    "0",
                                    "-hls_segment_filename",
                                    folder + "/segment%03d.ts",
                                    folder + "/stream.m3u8"},
                                   folder);
    if (failure) {
        *error = *failure;
        return nullptr;
    }
    if (!server->m_http.server().set_mount_point("/", folder.toStdString())) {
        *error = QStringLiteral("cannot serve ") + folder;
        return nullptr;
    }
    if (!server->m_http.listen()) {
        *error = QStringLiteral("cannot serve on 127.0.0.1");
        return nullptr;
    }
    return server;
}

QString HlsServer::url(const QString& path) const {
    return m_http.origin() + path;
}

// Replaces a file that already exists. A short write counts as failure, and so does a path in a
// subfolder that does not exist, since QFile creates no folders.
bool HlsServer::writeFile(const QString& path, const QByteArray& contents) {
    QFile file(m_dir.filePath(path));
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace merova::test
