#pragma once

// The session values the splash decision is tested with: a fixed clock, tokens that expire around
// it, a remembered account, and the whole store read and written as one map.
#include "helpers/secure_storage_helper.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace merova::test::session {

inline constexpr qint64 kNow = 1'700'000'000;
inline const QString kCredentialKey = QStringLiteral("K7v2Qm9XpL4tR8sW1zN6bY3cH5jD0fGa");
inline const QString kEmail = QStringLiteral("ada@example.com");
inline const QString kPassword = QStringLiteral("analytical-engine");

inline QString tokenExpiringAt(qint64 exp) {
    const QByteArray payload = QByteArrayLiteral(R"({"sub":"u-1","exp":)") + QByteArray::number(exp) + '}';
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.%1.c2ln")
        .arg(QString::fromLatin1(
            payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
}

inline const QString kOldToken = tokenExpiringAt(kNow - 60);
inline const QString kValidToken = tokenExpiringAt(kNow + 3600);
inline const QString kNewToken = tokenExpiringAt(kNow + 7200);

using StoreMap = std::map<QString, std::optional<QString>>;

inline const QStringList kAllKeys = {
    StoreKeys::userToken,           StoreKeys::userId,        StoreKeys::userEmail,
    StoreKeys::userPassword,        StoreKeys::userFirstName, StoreKeys::userLastName,
    StoreKeys::userProfilePhotoUrl, StoreKeys::rememberMe,    StoreKeys::selectedLanguageCode,
    StoreKeys::userTokenExp};

inline StoreMap allKeysAbsent() {
    StoreMap values;
    for (const auto& key : kAllKeys)
        values[key] = std::nullopt;
    return values;
}

inline StoreMap readStore() {
    StoreMap values;
    for (const auto& key : kAllKeys)
        values[key] = SecureStorageHelper::getValue(key);
    return values;
}

inline void writeStore(const StoreMap& values) {
    for (const auto& [key, value] : values) {
        if (value)
            SecureStorageHelper::saveValue(key, value);
    }
}

} // namespace merova::test::session
