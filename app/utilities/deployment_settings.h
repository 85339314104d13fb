#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace merova {

// The values an installation supplies: the service's base URL and the credential key of the
// password cipher. Each value comes from the first of these places that sets it:
//   1. the environment: MEROVA_BASE_URL, MEROVA_CREDENTIAL_KEY;
//   2. the settings file named by MEROVA_CONFIG, which must then exist;
//   3. merova.json beside the executable;
//   4. the user's file, $XDG_CONFIG_HOME/merova/merova.json (~/.config/merova/merova.json);
//   5. the system's file, /etc/merova/merova.json.
// The user's and the system's files exist on Linux and other Unix systems only; on Windows the
// installer writes the file beside the executable. A settings file is a JSON object with the texts
// "baseUrl" and "credentialKey", both optional; every file that is there must be readable.
class DeploymentSettings final {
public:
    static inline const QString fileName = QStringLiteral("merova.json");
    static inline const QString configVariable = QStringLiteral("MEROVA_CONFIG");
    static inline const QString baseUrlVariable = QStringLiteral("MEROVA_BASE_URL");
    static inline const QString credentialKeyVariable = QStringLiteral("MEROVA_CREDENTIAL_KEY");

    // The settings files in the order they count; an empty text where a place has no file.
    struct Files {
        QString configured;
        QString besideExecutable;
        QString user;
        QString system;

        static Files find(const QString& executableDir, const QProcessEnvironment& environment);
    };

    // Nothing, with a message for the user in *error, when a value is missing or invalid or a
    // settings file cannot be read. The message names the place the bad value came from and never
    // contains the credential key.
    static std::optional<DeploymentSettings>
    load(const QString& executableDir, QString* error,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    static std::optional<DeploymentSettings> load(const Files& files, const QProcessEnvironment& environment,
                                                  QString* error);

    // The reason the value is unusable; nothing when it is fine.
    // A base URL is absolute, ends with "/", has no query or fragment, and uses https, or http
    // for a loopback host.
    static std::optional<QString> baseUrlError(const QString& baseUrl);
    // A credential key is exactly 32 ASCII letters and digits.
    static std::optional<QString> credentialKeyError(const QString& credentialKey);

    const QString& baseUrl() const { return m_baseUrl; }
    const QString& credentialKey() const { return m_credentialKey; }

    // Makes the values current: the API client's base URL and the cipher's key.
    void apply() const;

private:
    DeploymentSettings(QString baseUrl, QString credentialKey);

    QString m_baseUrl;
    QString m_credentialKey;
};

} // namespace merova
