#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

namespace merova::sim {

// One user of the service. The password is kept only as a salted PBKDF2-HMAC-SHA256 hash.
struct Account {
    QString userId;
    QString email;
    QString firstName;
    QString lastName;
    QByteArray passwordSalt;
    QByteArray passwordHash;
    int iterations = 0;
};

// The accounts of the service, read from the seed file "accounts.json".
class AccountBook final {
public:
    // None, with the reason in *error, when the file is missing or an entry is incomplete.
    static std::optional<AccountBook> load(const QString& path, QString* error);

    // The account whose e-mail address (compared without regard to case) and password match.
    std::optional<Account> authenticate(const QString& email, const QString& password) const;
    std::optional<Account> find(const QString& userId) const;
    const QVector<Account>& accounts() const { return m_accounts; }

private:
    QVector<Account> m_accounts;
};

} // namespace merova::sim
