#include "helpers/token_expiry.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace merova {
namespace {

QString tokenWithPayload(const QByteArray& json, QByteArray::Base64Options options) {
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") + QString::fromLatin1(json.toBase64(options)) +
           QStringLiteral(".c2lnbmF0dXJl");
}

struct ExpiryCase {
    const char* name;
    QString token;
    std::optional<qint64> expected;
};

TEST(TokenExpiry, ReadsExpFromEveryBase64FormAndRejectsTheRest) {
    const auto url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    const auto standard = QByteArray::Base64Encoding;
    // "?>" encodes to characters that differ between the two alphabets.
    const QByteArray withSpecialCharacters = R"({"sub":"??>>","exp":1700000000})";
    const std::vector<ExpiryCase> cases = {
        {"standard with padding", tokenWithPayload(R"({"exp":1700000000})", standard), 1700000000},
        {"url-safe without padding", tokenWithPayload(withSpecialCharacters, url), 1700000000},
        {"standard alphabet without padding",
         tokenWithPayload(withSpecialCharacters, QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals),
         1700000000},
        {"fraction cut off", tokenWithPayload(R"({"exp":1700000000.9})", standard), 1700000000},
        {"negative fraction cut toward zero", tokenWithPayload(R"({"exp":-1.5})", standard), -1},
        {"no exp", tokenWithPayload(R"({"sub":"x"})", standard), std::nullopt},
        {"exp as text", tokenWithPayload(R"({"exp":"1700000000"})", standard), std::nullopt},
        {"exp null", tokenWithPayload(R"({"exp":null})", standard), std::nullopt},
        {"exp too large", tokenWithPayload(R"({"exp":1e300})", standard), std::nullopt},
        {"exp above int64", tokenWithPayload(R"({"exp":18446744073709551615})", standard), std::nullopt},
        {"payload an array", tokenWithPayload(R"([1700000000])", standard), std::nullopt},
        {"payload not json", tokenWithPayload("exp=1700000000", standard), std::nullopt},
        {"payload not base64", QStringLiteral("a.%%%%.c"), std::nullopt},
        {"two parts", QStringLiteral("a.b"), std::nullopt},
        {"four parts", tokenWithPayload(R"({"exp":1})", standard) + QStringLiteral(".d"), std::nullopt},
        {"empty", QString(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenExpiry::read(c.token), c.expected) << c.name;
}

TEST(TokenExpiry, ExpiredOnlyStrictlyAfterTheExpirySecond) {
    EXPECT_FALSE(TokenExpiry::isExpired(1000, 999));
    EXPECT_FALSE(TokenExpiry::isExpired(1000, 1000));
    EXPECT_TRUE(TokenExpiry::isExpired(1000, 1001));
}

} // namespace
} // namespace merova
