#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace merova::sim {

// Issues and checks the service's access tokens: compact JSON Web Tokens signed with HMAC-SHA256,
// carrying the user's id ("sub") and an expiry ("exp", seconds since the epoch).
class JwtCodec final {
public:
    JwtCodec(QByteArray secret, std::chrono::seconds lifetime);

    // A secret of 32 random bytes, for a service started without one; none when the system has no
    // random source.
    static std::optional<QByteArray> randomSecret();

    QString issue(const QString& subject, std::int64_t nowSeconds) const;
    // The subject of a well-formed, correctly signed HS256 token that has not expired at nowSeconds.
    std::optional<QString> verify(const QString& token, std::int64_t nowSeconds) const;

private:
    QByteArray sign(const QByteArray& signingInput) const;

    QByteArray m_secret;
    std::chrono::seconds m_lifetime;
};

} // namespace merova::sim
