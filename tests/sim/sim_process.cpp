/*
 * Runs the service as a child process and gives tests the means to talk to it. start() asks for
 * port 0, reads the port actually taken from the child's first output line and keeps it in m_port.
 * origin(), apiBase() and client() build on that port, so they need a successful start() first.
 * terminate() ends the child and reports how it ended, and the destructor calls it too.
 * loginDemo() and bearer() supply the token and headers for authorised requests.
 */
#include "sim_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcessEnvironment>

#include <nlohmann/json.hpp>

namespace merova::test {

QString simBinary() {
    return QDir(qEnvironmentVariable("MEROVA_BIN_DIR")).filePath(QStringLiteral("merova-sim"));
}

QString sharedCacheDir() {
    return QDir(qEnvironmentVariable("MEROVA_BIN_DIR")).filePath(QStringLiteral("../sim-test-cache"));
}

SimProcess::~SimProcess() {
    terminate();
}

bool SimProcess::start(const QStringList& arguments) {
    useZoneWhereTheDayIsHalfOver();
    m_process.setProgram(simBinary());
    m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                       QStringLiteral("--cache"), sharedCacheDir()} +
                           arguments);
    m_process.start();
    if (!m_process.waitForStarted(10'000))
        return false;
    // A cold cache costs a few seconds of ffmpeg per camera.
    QDeadlineTimer deadline(180'000);
    // Waits in 200 ms slices, so that a child that dies early is noticed soon and not after the
    // full three minutes.
    while (!m_process.canReadLine() && !deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running)
            return false;
        m_process.waitForReadyRead(200);
    }
    // After a time-out without output the line is empty, and the prefix check below turns that
    // into a failed start.
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    const QString prefix = QStringLiteral("listening on 127.0.0.1:");
    if (!line.startsWith(prefix))
        return false;
    m_port = line.mid(prefix.size()).toInt();
    return m_port > 0;
}

std::optional<int> SimProcess::terminate() {
    // A child that has already ended is not signalled again. Its stored exit code is returned, so
    // the destructor may follow an explicit terminate().
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitStatus() == QProcess::NormalExit ? std::optional(m_process.exitCode())
                                                              : std::nullopt;
    m_process.terminate();
    if (m_process.waitForFinished(10'000) && m_process.exitStatus() == QProcess::NormalExit)
        return m_process.exitCode();
    m_process.kill();
    m_process.waitForFinished(5'000);
    return std::nullopt;
}

QString SimProcess::origin() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString SimProcess::apiBase() const {
    return origin() + QStringLiteral("/api/v1/");
}

QString SimProcess::stderrText() {
    return QString::fromUtf8(m_process.readAllStandardError());
}

std::unique_ptr<httplib::Client> SimProcess::client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", m_port);
    client->set_connection_timeout(5);
    client->set_read_timeout(15);
    client->set_write_timeout(5);
    return client;
}

std::optional<std::string> loginDemo(httplib::Client& client) {
    const nlohmann::json body = {{"email", kDemoEmail}, {"password", kDemoPassword}};
    const auto result = client.Post("/api/v1/Users/login", body.dump(), "application/json");
    if (!result || result->status != 200)
        return std::nullopt;
    const auto json = nlohmann::json::parse(result->body, nullptr, false);
    // Broken JSON was parsed into a discarded value, which is not an object. A missing token falls
    // back to null, which is not a string.
    if (!json.is_object() || !json.contains("model") || !json["model"].is_object() ||
        !json["model"].value("token", nlohmann::json()).is_string())
        return std::nullopt;
    return json["model"]["token"].get<std::string>();
}

httplib::Headers bearer(const std::string& token, const std::string& language) {
    return {
        {"Authorization", "Bearer " + token}, {"Content-Language", language}, {"Accept", "application/json"}};
}

} // namespace merova::test
