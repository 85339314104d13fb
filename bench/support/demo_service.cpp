/*
 * Starts the simulator as a child process and logs in to it over HTTP. The port that
 * startSimulator reads from the child's first line of output is the one signIn needs, so they run
 * in that order. Both report failure as an empty result. The process object stays the caller's,
 * also after a failure.
 */
#include "demo_service.h"

#include <QDeadlineTimer>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace merova::bench {

std::optional<int> startSimulator(QProcess& sim, const QString& program, const QString& cache,
                                  const QStringList& options) {
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(program,
              QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--cache"), cache} +
                  options);
    // A cold cache costs some seconds of ffmpeg per camera, ten at full HD.
    QDeadlineTimer deadline(600000);
    QByteArray output;
    while (!deadline.hasExpired() && sim.state() != QProcess::NotRunning) {
        sim.waitForReadyRead(200);
        output += sim.readAllStandardOutput();
        if (const qsizetype end = output.indexOf('\n'); end >= 0) {
            const QByteArray line = output.left(end).trimmed();
            const QByteArray prefix = "listening on 127.0.0.1:";
            return line.startsWith(prefix) ? std::optional(line.mid(prefix.size()).toInt()) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::string> signIn(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(15);
    const nlohmann::json body = {{"email", "demo@merova.local"}, {"password", "merova-demo"}};
    const auto login = client.Post("/api/v1/Users/login", body.dump(), "application/json");
    if (!login || login->status != 200)
        return std::nullopt;
    // With exceptions off, a malformed body becomes a discarded value. The lookup below then
    // throws, and the one handler covers this, a missing field and a token that is not a string.
    const auto answer = nlohmann::json::parse(login->body, nullptr, false);
    try {
        return answer.at("model").at("token").get<std::string>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace merova::bench
