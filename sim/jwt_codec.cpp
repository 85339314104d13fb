/*
 * Issues and checks signed tokens without storing any: a token carries its subject and expiry, and
 * checking it means computing the signature again with the same secret. Both directions sign the
 * encoded text, header and payload joined by a dot, never the parsed JSON. A changed secret
 * therefore invalidates every token issued before.
 */
#include "sim/jwt_codec.h"

#include <QList>

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace merova::sim {
namespace {

// JWT parts use the URL alphabet without "=" padding.
constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray encodePart(const nlohmann::json& json) {
    return QByteArray::fromStdString(json.dump()).toBase64(kBase64Url);
}

std::optional<nlohmann::json> decodePart(const QByteArray& part) {
    // Aborting on errors matters: by default Qt skips invalid characters and decodes the rest.
    const auto decoded = QByteArray::fromBase64Encoding(part, QByteArray::Base64UrlEncoding |
                                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    auto json = nlohmann::json::parse((*decoded).toStdString(), nullptr, false);
    // Also catches a failed parse, whose discarded value is no object, so callers can look up keys
    // directly.
    if (!json.is_object())
        return std::nullopt;
    return json;
}

} // namespace

JwtCodec::JwtCodec(QByteArray secret, std::chrono::seconds lifetime)
    : m_secret(std::move(secret)), m_lifetime(lifetime) {}

std::optional<QByteArray> JwtCodec::randomSecret() {
    // May stay uninitialised because RAND_bytes fills it all, and it is returned only on success.
    QByteArray secret(32, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(secret.data()), static_cast<int>(secret.size())) != 1)
        return std::nullopt;
    return secret;
}

QString JwtCodec::issue(const QString& subject, std::int64_t nowSeconds) const {
    const nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    const nlohmann::json payload = {
        {"sub", subject.toStdString()}, {"iat", nowSeconds}, {"exp", nowSeconds + m_lifetime.count()}};
    const QByteArray signingInput = encodePart(header) + '.' + encodePart(payload);
    return QString::fromLatin1(signingInput + '.' + sign(signingInput).toBase64(kBase64Url));
}

std::optional<QString> JwtCodec::verify(const QString& token, std::int64_t nowSeconds) const {
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3)
        return std::nullopt;
    const auto header = decodePart(parts[0]);
    // Only HS256: a token that names another algorithm (or "none") is never accepted.
    if (!header || header->value("alg", "") != "HS256")
        return std::nullopt;
    const auto signature = QByteArray::fromBase64Encoding(
        parts[2], QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray expected = sign(parts[0] + '.' + parts[1]);
    // The sizes must match first, as CRYPTO_memcmp reads that many bytes from both sides. Its
    // running time does not depend on where they differ.
    if (!signature || (*signature).size() != expected.size() ||
        CRYPTO_memcmp((*signature).constData(), expected.constData(), static_cast<size_t>(expected.size())) !=
            0)
        return std::nullopt;
    // The claims are read only once the signature has matched.
    const auto payload = decodePart(parts[1]);
    if (!payload)
        return std::nullopt;
    const auto exp = payload->find("exp");
    const auto sub = payload->find("sub");
    if (exp == payload->end() || !exp->is_number_integer() || sub == payload->end() || !sub->is_string())
        return std::nullopt;
    // The expiry second itself is too late: issued at 1000 with a lifetime of 60, a token works
    // until 1059.
    if (nowSeconds >= exp->get<std::int64_t>())
        return std::nullopt;
    return QString::fromStdString(sub->get<std::string>());
}

QByteArray JwtCodec::sign(const QByteArray& signingInput) const {
    // Large enough for any OpenSSL digest; HMAC reports the length used, 32 bytes for SHA-256.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), m_secret.constData(), static_cast<int>(m_secret.size()),
         reinterpret_cast<const unsigned char*>(signingInput.constData()),
         static_cast<size_t>(signingInput.size()), digest, &length);
    return QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length));
}

} // namespace merova::sim
