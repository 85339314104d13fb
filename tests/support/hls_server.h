#pragma once

#include "support/http_server.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace merova::test {

// A short HLS stream (H.264 test pattern, 320x240, 25 fps, 4 s in 1 s segments, ended playlist)
// made by ffmpeg into a temporary folder and served over HTTP on 127.0.0.1. Stops in its destructor.
class HlsServer final {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // Nothing when ffmpeg or the server fails; `error` says why.
    static std::unique_ptr<HlsServer> start(QString* error);
    HlsServer(const HlsServer&) = delete;
    HlsServer& operator=(const HlsServer&) = delete;

    QString playlistUrl() const { return url(QStringLiteral("/stream.m3u8")); }
    QString url(const QString& path) const;
    // Adds a file to what is served, at `path` below the root.
    bool writeFile(const QString& path, const QByteArray& contents);

private:
    HlsServer() = default;

    QTemporaryDir m_dir;
    LoopbackHttpServer m_http;
};

// Serves the test stream to every test of a suite; a test fails at once when it could not be made.
class ServedStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = HlsServer::start(&s_error); }
    static void TearDownTestSuite() { s_server.reset(); }
    void SetUp() override { ASSERT_TRUE(s_server) << s_error.toStdString(); }

    static inline std::unique_ptr<HlsServer> s_server;
    static inline QString s_error; // why s_server is empty
};

} // namespace merova::test
