// The access token's reader, on the token as it comes and on the input as the token's payload.
#include "fuzz_support.h"

#include "helpers/token_expiry.h"

#include <nlohmann/json.hpp>

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace merova;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString token = QString::fromUtf8(bytes);
    fuzz::require(TokenExpiry::read(token) == TokenExpiry::read(token));

    // The input as the payload of a well-formed token: an integer "exp" of an object reads as itself.
    const QString wrapped = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.%1.c2ln")
                                .arg(QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding |
                                                                        QByteArray::OmitTrailingEquals)));
    const auto expiry = TokenExpiry::read(wrapped);
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!json.is_object() || !json.contains("exp") || !json["exp"].is_number()) {
        fuzz::require(!expiry);
        return 0;
    }
    const auto& exp = json["exp"];
    if (exp.is_number_integer() &&
        !(exp.is_number_unsigned() &&
          exp.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())))
        fuzz::require(expiry == exp.get<qint64>());
    return 0;
}
