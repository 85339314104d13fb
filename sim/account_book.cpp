/*
 * Reads accounts from a JSON file and answers sign-in and lookup queries from memory. Loading is
 * all or nothing, so authenticate can rely on each account having a non-empty salt and hash and a
 * positive iteration count. A sign-in runs the account's stored PBKDF2 parameters over the given
 * password and compares the result with the stored hash.
 */
#include "sim/account_book.h"

#include <QFile>

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace merova::sim {
namespace {

QString text(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The output length follows the stored hash: a 32-byte hash yields 32 derived bytes, so the
// comparison in authenticate covers equal lengths. None means that OpenSSL reported failure.
std::optional<QByteArray> derive(const QString& password, const Account& account) {
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(account.passwordHash.size(), Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), static_cast<int>(utf8.size()),
                          reinterpret_cast<const unsigned char*>(account.passwordSalt.constData()),
                          static_cast<int>(account.passwordSalt.size()), account.iterations, EVP_sha256(),
                          static_cast<int>(out.size()), reinterpret_cast<unsigned char*>(out.data())) != 1)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<AccountBook> AccountBook::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and so ends in the same error as a wrong layout.
    const auto json = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    const auto list = json.is_object() ? json.find("accounts") : json.end();
    if (!json.is_object() || list == json.end() || !list->is_array()) {
        *error = QStringLiteral("%1: expected an object with an \"accounts\" array").arg(path);
        return std::nullopt;
    }
    AccountBook book;
    for (const auto& entry : *list) {
        // A non-object entry is passed over, while an object with a gap fails the whole load.
        if (!entry.is_object())
            continue;
        // fromHex skips characters that are not hex digits, so a salt without any comes out empty
        // and is rejected below.
        Account account{text(entry, "userId"),
                        text(entry, "email"),
                        text(entry, "firstName"),
                        text(entry, "lastName"),
                        QByteArray::fromHex(text(entry, "passwordSalt").toLatin1()),
                        QByteArray::fromHex(text(entry, "passwordHash").toLatin1()),
                        entry.value("iterations", 0)};
        if (account.userId.isEmpty() || account.email.isEmpty() || account.passwordSalt.isEmpty() ||
            account.passwordHash.isEmpty() || account.iterations <= 0) {
            *error = QStringLiteral("%1: incomplete account entry").arg(path);
            return std::nullopt;
        }
        book.m_accounts.append(account);
    }
    return book;
}

std::optional<Account> AccountBook::authenticate(const QString& email, const QString& password) const {
    for (const auto& account : m_accounts) {
        if (account.email.compare(email, Qt::CaseInsensitive) != 0)
            continue;
        const auto derived = derive(password, account);
        if (derived && CRYPTO_memcmp(derived->constData(), account.passwordHash.constData(),
                                     static_cast<size_t>(derived->size())) == 0)
            return account;
        // The first account with this address decides; later ones are not tried after a wrong
        // password.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Account> AccountBook::find(const QString& userId) const {
    for (const auto& account : m_accounts) {
        if (account.userId == userId)
            return account;
    }
    return std::nullopt;
}

} // namespace merova::sim
