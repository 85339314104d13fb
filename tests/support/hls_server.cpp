#include "support/hls_server.h"

#include <QFile>
#include <QProcess>

namespace merova::test {

std::unique_ptr<HlsServer> HlsServer::start(QString* error) {
    std::unique_ptr<HlsServer> server(new HlsServer());
    if (!server->m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return nullptr;
    }
    const QString folder = server->m_dir.path();
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner",
                  "-loglevel",
                  "error",
                  "-f",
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
                  folder + "/stream.m3u8"});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0) {
        ffmpeg.kill();
        ffmpeg.waitForFinished(5000);
        *error = QStringLiteral("ffmpeg failed: ") + QString::fromLocal8Bit(ffmpeg.readAll());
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

bool HlsServer::writeFile(const QString& path, const QByteArray& contents) {
    QFile file(m_dir.filePath(path));
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace merova::test
