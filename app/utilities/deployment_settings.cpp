/*
 * Gathers the base URL and the credential key from a JSON file and the environment, checks them
 * and makes them current. load() merges the sources, the environment last so that it wins, and
 * hands the result to fromValues(), which builds the instance once both checks have passed.
 * Nothing takes effect until apply() is called. A failure is told through *error, which stays
 * untouched on success.
 */
#include "utilities/deployment_settings.h"

#include "helpers/crypto_helper.h"
#include "utilities/app_constants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace merova {

namespace {

constexpr qsizetype kCredentialKeyLength = 32;

// An empty text means "not given": a missing member, a JSON null and an empty string all end up
// the same, and the environment can still fill the gap.
struct FileValues {
    QString baseUrl;
    QString credentialKey;
};

bool isLoopbackHost(const QString& host) {
    return host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

// Reads one optional text member; false when it is there but not a text.
bool readText(const nlohmann::json& object, const char* name, QString* value) {
    const auto it = object.find(name);
    // A missing member or a null counts as success and leaves *value as it was.
    if (it == object.end() || it->is_null()) {
        return true;
    }
    if (!it->is_string()) {
        return false;
    }
    *value = QString::fromStdString(it->get_ref<const std::string&>());
    return true;
}

std::optional<FileValues> readSettingsFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the settings file %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // tested below together with valid JSON of another kind, such as an array.
    const auto object = nlohmann::json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        *error = QStringLiteral("The settings file %1 is not a JSON object.").arg(path);
        return std::nullopt;
    }
    FileValues values;
    // Other members of the object are ignored. The message names the member and not its content,
    // which keeps the key out of it.
    for (const auto& [name, target] :
         {std::pair{"baseUrl", &values.baseUrl}, std::pair{"credentialKey", &values.credentialKey}}) {
        if (!readText(object, name, target)) {
            *error = QStringLiteral("\"%1\" in the settings file %2 must be a text.")
                         .arg(QString::fromLatin1(name), path);
            return std::nullopt;
        }
    }
    return values;
}

} // namespace

DeploymentSettings::DeploymentSettings(QString baseUrl, QString credentialKey)
    : m_baseUrl(std::move(baseUrl)), m_credentialKey(std::move(credentialKey)) {}

// The error pointer must not be null, since each failure writes through it unchecked.
std::optional<DeploymentSettings> DeploymentSettings::load(const QString& executableDir, QString* error,
                                                           const QProcessEnvironment& environment) {
    const QString configured = environment.value(configVariable);
    // An empty variable counts as unset. A relative path in it is resolved against the working
    // directory, not against executableDir.
    const QString path = configured.isEmpty() ? QDir(executableDir).filePath(fileName) : configured;
    FileValues values;
    // The file beside the executable is optional; a file named explicitly must be there.
    if (!configured.isEmpty() || QFileInfo::exists(path)) {
        // A file that is there but cannot be read or parsed ends the load, even when the
        // environment supplies both values.
        std::optional<FileValues> fileValues = readSettingsFile(path, error);
        if (!fileValues) {
            return std::nullopt;
        }
        values = std::move(*fileValues);
    }
    const QString baseUrl = environment.value(baseUrlVariable);
    // An empty variable does not erase the value from the file.
    if (!baseUrl.isEmpty()) {
        values.baseUrl = baseUrl;
    }
    const QString credentialKey = environment.value(credentialKeyVariable);
    if (!credentialKey.isEmpty()) {
        values.credentialKey = credentialKey;
    }

    // Tested before fromValues() so that a missing value is reported with the places to set it,
    // not as a malformed URL or a key of length 0.
    if (values.baseUrl.isEmpty()) {
        *error =
            QStringLiteral("No base URL is set: put \"baseUrl\" in %1 or set %2.").arg(path, baseUrlVariable);
        return std::nullopt;
    }
    if (values.credentialKey.isEmpty()) {
        *error = QStringLiteral("No credential key is set: put \"credentialKey\" in %1 or set %2.")
                     .arg(path, credentialKeyVariable);
        return std::nullopt;
    }
    return fromValues(values.baseUrl, values.credentialKey, error);
}

std::optional<DeploymentSettings>
DeploymentSettings::fromValues(const QString& baseUrl, const QString& credentialKey, QString* error) {
    // The URL is checked first, so when both values are bad the message speaks of the URL alone.
    if (const std::optional<QString> problem = baseUrlError(baseUrl)) {
        *error = *problem;
        return std::nullopt;
    }
    if (const std::optional<QString> problem = credentialKeyError(credentialKey)) {
        *error = *problem;
        return std::nullopt;
    }
    return DeploymentSettings(baseUrl, credentialKey);
}

std::optional<QString> DeploymentSettings::baseUrlError(const QString& baseUrl) {
    // Strict mode refuses malformed text that QUrl's default tolerant mode would repair.
    const QUrl url(baseUrl, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
        return QStringLiteral("The base URL \"%1\" is not an absolute URL with a host.").arg(baseUrl);
    }
    // QUrl returns the scheme in lower case, so HTTPS in capitals passes the comparisons below.
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
        return QStringLiteral("The base URL \"%1\" must start with https://.").arg(baseUrl);
    }
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host())) {
        return QStringLiteral(
                   "The base URL \"%1\" must use https; plain http is allowed only for a loopback host.")
            .arg(baseUrl);
    }
    if (url.hasQuery() || url.hasFragment()) {
        return QStringLiteral("The base URL \"%1\" must not have a query or a fragment.").arg(baseUrl);
    }
    // Looks at the text as given, which is also the text that is stored: a URL ending in /api is
    // refused, one ending in /api/ passes.
    if (!baseUrl.endsWith(QLatin1Char('/'))) {
        return QStringLiteral("The base URL \"%1\" must end with \"/\".").arg(baseUrl);
    }
    return std::nullopt;
}

std::optional<QString> DeploymentSettings::credentialKeyError(const QString& credentialKey) {
    if (credentialKey.size() != kCredentialKeyLength) {
        return QStringLiteral("The credential key must be exactly %1 characters long; it has %2.")
            .arg(kCredentialKeyLength)
            .arg(credentialKey.size());
    }
    // Compares code ranges because QChar::isLetterOrNumber() would also admit letters outside
    // ASCII. An accepted key therefore takes one byte per character in UTF-8, 32 in all.
    const bool alphanumeric = std::all_of(credentialKey.cbegin(), credentialKey.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
    if (!alphanumeric) {
        return QStringLiteral("The credential key may hold only the letters A-Z, a-z and the digits 0-9.");
    }
    return std::nullopt;
}

// Both values are set on classes, not on an object, so the instance applied last is the one that
// counts.
void DeploymentSettings::apply() const {
    AppConstants::baseUrl = m_baseUrl;
    CryptoHelper::setCredentialKey(m_credentialKey);
}

} // namespace merova
