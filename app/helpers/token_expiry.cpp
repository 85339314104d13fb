/*
 * Extracts the expiry time from a token's middle part without checking the signature. The text is
 * split at its dots, the payload is decoded from Base64 and parsed as JSON, and "exp" is converted
 * to a 64-bit integer. Each step gives up with an absent value instead of throwing.
 */
#include "helpers/token_expiry.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QStringList>

#include <cmath>
#include <limits>

namespace merova {

namespace {

std::optional<QByteArray> decodeBase64Payload(QByteArray text) {
    // Maps the URL-safe alphabet to the standard one, then restores the padding: "YWI" becomes
    // "YWI=".
    text.replace('-', '+').replace('_', '/');
    while (text.size() % 4 != 0)
        text.append('=');
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace

std::optional<qint64> TokenExpiry::read(const QString& token) {
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    const auto payload = decodeBase64Payload(parts[1].toLatin1());
    if (!payload)
        return std::nullopt;
    const auto json = nlohmann::json::parse(payload->constBegin(), payload->constEnd(), nullptr, false);
    // Also catches malformed JSON, which parses to a discarded value.
    if (!json.is_object())
        return std::nullopt;
    const auto exp = json.find("exp");
    if (exp == json.end())
        return std::nullopt;
    if (exp->is_number_integer()) {
        // A larger unsigned number would wrap to a negative time in the conversion below.
        if (exp->is_number_unsigned() &&
            exp->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return exp->get<qint64>();
    }
    if (exp->is_number_float()) {
        const double value = std::trunc(exp->get<double>());
        // Beyond what a 64-bit count of seconds holds the token is as unreadable as a malformed one.
        if (!std::isfinite(value) || value < -9.2e18 || value > 9.2e18)
            return std::nullopt;
        return static_cast<qint64>(value);
    }
    return std::nullopt;
}

} // namespace merova
