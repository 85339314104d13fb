#pragma once

// The session values the splash decision is tested with: a fixed clock, tokens that expire around
// it, a remembered account, and the whole store read and written as one map.
#include "helpers/crypto_helper.h"
#include "helpers/secure_storage_helper.h"
#include "support/http_server.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <ostream>
#include <string>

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

// The service answers and stored profiles of the session cases.
inline const QString kCategoryRequest = QStringLiteral("GET /api/v1/Category");
inline const QString kLoginRequest = QStringLiteral("POST /api/v1/Users/login");

inline CannedAnswer categoryList() {
    return {200, R"({"success":true,"message":"","model":[{"id":"c1","name":"Garden"}],"pageCount":1})"};
}

inline CannedAnswer loginAnswer(const std::string& model) {
    return {200, R"({"success":true,"message":"OK","errorMessage":null,"model":)" + model + "}"};
}

inline std::string userRecord(const std::string& token, const std::string& extra = {}) {
    return R"({"userId":"u-42","firstName":"Ada","lastName":"Lovelace","userProfilPhotoPath":"http://p/ada.jpg")" +
           token + extra + "}";
}

inline StoreMap profileStore(const QString& token) {
    return {{StoreKeys::userToken, token},
            {StoreKeys::userId, QStringLiteral("u-1")},
            {StoreKeys::userEmail, kEmail},
            {StoreKeys::userPassword, QString()}, // filled in by the test: the cipher needs the key
            {StoreKeys::userFirstName, QStringLiteral("Old")},
            {StoreKeys::userLastName, QStringLiteral("Name")},
            {StoreKeys::rememberMe, QStringLiteral("1")},
            {StoreKeys::selectedLanguageCode, QStringLiteral("en")}};
}

inline StoreMap with(StoreMap base, const StoreMap& changes) {
    for (const auto& [key, value] : changes)
        base[key] = value;
    return base;
}

inline const StoreMap kRenewedProfile = {
    {StoreKeys::userId, QStringLiteral("u-42")},
    {StoreKeys::userFirstName, QStringLiteral("Ada")},
    {StoreKeys::userLastName, QStringLiteral("Lovelace")},
    {StoreKeys::userProfilePhotoUrl, QStringLiteral("http://p/ada.jpg")},
};

// Writes the store a test starts from and gives what was written. An empty password stands for
// the stored form a remembered login leaves (the cipher needs the credential key set).
inline StoreMap prepareStore(StoreMap values) {
    if (auto found = values.find(StoreKeys::userPassword);
        found != values.end() && found->second == QString())
        found->second = CryptoHelper::encryptToStoredForm(kPassword).value_or(QString());
    writeStore(values);
    return values;
}

// One case of the session decision: the store and the service's answers before, where the
// decision leads, and what it asked for and kept.
enum class Target { Login, Home };

struct DecisionCase {
    const char* name;
    StoreMap storeBefore;
    std::optional<CannedAnswer> categories; // for a request with the stored token
    std::optional<CannedAnswer> login;      // for a request with the remembered credentials
    bool network;
    Target target;
    QStringList requests;
    StoreMap storeChanges;                             // the store afterwards is storeBefore with these
    std::optional<QStringList> profile = std::nullopt; // first, last, e-mail, photo; empty texts otherwise
    bool networkDialog = false;
};

// Serves the case's answers as the service would: the categories only to a request with the stored
// token, the login only to one with the remembered credentials; every other request is refused.
inline void serveCase(CannedHttpServer& server, const DecisionCase& c, const StoreMap& storeBefore) {
    const auto storedToken = storeBefore.find(StoreKeys::userToken);
    const QString token =
        storedToken != storeBefore.end() ? storedToken->second.value_or(QString()) : QString();
    server.on("GET /api/v1/Category", [categories = c.categories, token](const httplib::Request& request) {
        if (!categories || request.get_header_value("Authorization") != "Bearer " + token.toStdString())
            return CannedAnswer{401, R"({"success":false})"};
        return *categories;
    });
    server.on("POST /api/v1/Users/login", [login = c.login](const httplib::Request& request) {
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        const bool credentials = body.is_object() && body.value("email", "") == kEmail.toStdString() &&
                                 body.value("password", "") == kPassword.toStdString();
        if (!login || !credentials)
            return CannedAnswer{401, R"({"success":false,"model":null})"};
        return *login;
    });
}

// Table rows print by their names.
inline void PrintTo(const DecisionCase& c, std::ostream* os) {
    *os << c.name;
}

} // namespace merova::test::session
