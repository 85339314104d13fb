#pragma once

#include <QString>

#include <optional>

namespace merova {

// Reads the expiry of an access token (a JSON Web Token in compact form).
class TokenExpiry final {
public:
    TokenExpiry() = delete;

    // "exp" of the token's payload in whole seconds since the epoch (a fraction is cut off), or
    // nothing when the token is not three parts, its payload is not Base64 (standard or URL-safe,
    // padding optional) of a JSON object, or "exp" is missing or not a number.
    static std::optional<qint64> read(const QString& token);

    // Expired only when now is strictly after the expiry.
    static bool isExpired(qint64 expirySeconds, qint64 nowSeconds) { return nowSeconds > expirySeconds; }
};

} // namespace merova
