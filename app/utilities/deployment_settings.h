#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace merova {

// The values an installation supplies: the service's base URL and the credential key of the
// password cipher. They come from a JSON settings file ("baseUrl", "credentialKey") beside the
// executable, or from the file named by MEROVA_CONFIG instead; MEROVA_BASE_URL and
// MEROVA_CREDENTIAL_KEY override the file's values.
class DeploymentSettings final {
public:
    static inline const QString fileName = QStringLiteral("merova.json");
    static inline const QString configVariable = QStringLiteral("MEROVA_CONFIG");
    static inline const QString baseUrlVariable = QStringLiteral("MEROVA_BASE_URL");
    static inline const QString credentialKeyVariable = QStringLiteral("MEROVA_CREDENTIAL_KEY");

    // Nothing, with a message for the user in *error, when a value is missing or invalid or the
    // settings file cannot be read. The message never contains the credential key.
    static std::optional<DeploymentSettings>
    load(const QString& executableDir, QString* error,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    static std::optional<DeploymentSettings> fromValues(const QString& baseUrl, const QString& credentialKey,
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
