#include "utilities/app_version.h"

#include <QCoreApplication>

namespace merova {

namespace {
std::optional<QString>& keptVersion() {
    static std::optional<QString> version;
    return version;
}
} // namespace

QString AppVersion::read() {
    if (!keptVersion()) {
        const QString declared = QCoreApplication::applicationVersion();
        keptVersion() = declared.isEmpty() ? QStringLiteral(MEROVA_VERSION) : declared;
    }
    return *keptVersion();
}

std::optional<QString> AppVersion::current() {
    return keptVersion();
}

QString AppVersion::line(const QString& label) {
    const auto version = current();
    return version ? label + QLatin1Char(' ') + *version : label;
}

void AppVersion::resetForTests() {
    keptVersion().reset();
}

} // namespace merova
