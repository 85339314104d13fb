#pragma once

#include "support/half_day_zone.h"

#include <httplib.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace merova::test {

// merova-sim as a child process on a free port, with the segment cache shared by the tests under
// the build folder. Stopped (SIGTERM, then kill) by the destructor. Starting it also puts the test
// into that time zone (useZoneWhereTheDayIsHalfOver), so that the client and the service agree on the
// day.
class SimProcess final {
public:
    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Starts the service and waits (bounded) for its "listening on" line.
    bool start(const QStringList& arguments = {});
    // Sends SIGTERM and waits; the exit code, or none when it had to be killed.
    std::optional<int> terminate();

    int port() const { return m_port; }
    QString origin() const;
    QString apiBase() const;
    QString stderrText();

    // A client with bounded time-outs; "Content-Language" and the token when given.
    std::unique_ptr<httplib::Client> client() const;

private:
    QProcess m_process;
    int m_port = 0;
};

QString simBinary();
QString sharedCacheDir();

// Logs in as the demo account and gives its token.
std::optional<std::string> loginDemo(httplib::Client& client);
inline constexpr auto kDemoEmail = "demo@merova.local";
inline constexpr auto kDemoPassword = "merova-demo";

httplib::Headers bearer(const std::string& token, const std::string& language = "en");

} // namespace merova::test
