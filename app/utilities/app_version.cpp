/*
 * Keeps the version text in the current AppContext: read() fills it once, while current() and
 * line() only look at what is kept there.
 */
#include "utilities/app_version.h"

#include "state/app_context.h"

#include <QCoreApplication>

namespace merova {

namespace {
QString declaredVersion() {
    const QString declared = QCoreApplication::applicationVersion();
    return declared.isEmpty() ? QStringLiteral(MEROVA_VERSION) : declared;
}
} // namespace

QString AppVersion::read() {
    auto* context = AppContext::current();
    // Without a context there is nowhere to keep the text, so it is worked out anew on each call.
    if (!context)
        return declaredVersion();
    if (!context->version())
        context->version() = declaredVersion();
    return *context->version();
}

std::optional<QString> AppVersion::current() {
    auto* context = AppContext::current();
    return context ? context->version() : std::nullopt;
}

QString AppVersion::line(const QString& label) {
    const auto version = current();
    return version ? label + QLatin1Char(' ') + *version : label;
}

} // namespace merova
