#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace merova::test {

// Runs the rest of a scope in another time zone (the TZ variable), and gives the zone back however
// the scope is left, a failed assertion included.
class ScopedTimeZone final {
public:
    explicit ScopedTimeZone(const char* zone)
        : m_before(qgetenv("TZ")), m_hadZone(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_hadZone)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray m_before;
    bool m_hadZone;
};

} // namespace merova::test
