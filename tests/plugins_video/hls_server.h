#pragma once

#include <QString>
#include <QTemporaryDir>

#include <httplib.h>

#include <memory>
#include <thread>

namespace merova::test {

// A short HLS stream (H.264 test pattern, 320x240, 25 fps, 4 s in 1 s segments, ended playlist)
// made by ffmpeg into a temporary folder and served over HTTP on 127.0.0.1. Stops in its destructor.
class HlsServer final {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // Nothing when ffmpeg or the server fails; `error` says why.
    static std::unique_ptr<HlsServer> start(QString* error);
    ~HlsServer();
    HlsServer(const HlsServer&) = delete;
    HlsServer& operator=(const HlsServer&) = delete;

    QString playlistUrl() const { return url(QStringLiteral("/stream.m3u8")); }
    QString url(const QString& path) const;
    // Adds a file to what is served, at `path` below the root.
    bool writeFile(const QString& path, const QByteArray& contents);

private:
    HlsServer() = default;

    QTemporaryDir m_dir;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace merova::test
