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

// A value and the place that set it, so that a message about the value can name the place.
struct Setting {
    QString value;
    QString origin;
};

struct Values {
    Setting baseUrl;
    Setting credentialKey;
};

// The two values: their key in a settings file, their environment variable, their name in messages
// and their rule.
struct Field {
    const char* key;
    const QString* variable;
    const char* name;
    Setting Values::*member;
    std::optional<QString> (*problem)(const QString&);
};

const Field kFields[]{
    {"baseUrl", &DeploymentSettings::baseUrlVariable, "base URL", &Values::baseUrl,
     &DeploymentSettings::baseUrlError},
    {"credentialKey", &DeploymentSettings::credentialKeyVariable, "credential key", &Values::credentialKey,
     &DeploymentSettings::credentialKeyError},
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

// Takes each value the more important places have left unset.
void fillFromEnvironment(const QProcessEnvironment& environment, Values* values) {
    for (const Field& field : kFields) {
        Setting& setting = values->*field.member;
        const QString value = environment.value(*field.variable);
        if (setting.value.isEmpty() && !value.isEmpty()) {
            setting = {value, QStringLiteral("the environment variable %1").arg(*field.variable)};
        }
    }
}

bool fillFromFile(const QString& path, Values* values, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the settings file %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    const auto object = nlohmann::json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        *error = QStringLiteral("The settings file %1 is not a JSON object.").arg(path);
        return false;
    }
    for (const Field& field : kFields) {
        QString value;
        if (!readText(object, field.key, &value)) {
            *error = QStringLiteral("\"%1\" in the settings file %2 must be a text.")
                         .arg(QString::fromLatin1(field.key), path);
            return false;
        }
        Setting& setting = values->*field.member;
        if (setting.value.isEmpty() && !value.isEmpty()) {
            setting = {value, QStringLiteral("\"%1\" in %2").arg(QString::fromLatin1(field.key), path)};
        }
    }
    return true;
}

#if !defined(Q_OS_WIN)
// The user's configuration folder as the XDG base directories define it; empty without a home.
QString userConfigFolder(const QProcessEnvironment& environment) {
    const QString configured = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured)) {
        return configured;
    }
    const QString home = environment.value(QStringLiteral("HOME"));
    return home.isEmpty() ? QString() : QDir(home).filePath(QStringLiteral(".config"));
}
#endif

QString missingValueError(const Field& field, const DeploymentSettings::Files& files) {
    QStringList paths;
    for (const QString& path : {files.configured, files.besideExecutable, files.user, files.system}) {
        if (!path.isEmpty()) {
            paths << path;
        }
    }
    return QStringLiteral("No %1 is set: put \"%2\" in %3, or set %4.")
        .arg(QString::fromLatin1(field.name), QString::fromLatin1(field.key),
             paths.join(QStringLiteral(" or ")), *field.variable);
}

} // namespace

DeploymentSettings::DeploymentSettings(QString baseUrl, QString credentialKey)
    : m_baseUrl(std::move(baseUrl)), m_credentialKey(std::move(credentialKey)) {}

DeploymentSettings::Files DeploymentSettings::Files::find(const QString& executableDir,
                                                          const QProcessEnvironment& environment) {
    Files files;
    files.configured = environment.value(configVariable);
    files.besideExecutable = QDir(executableDir).filePath(fileName);
#if !defined(Q_OS_WIN)
    const QString userFolder = userConfigFolder(environment);
    if (!userFolder.isEmpty()) {
        files.user = QDir(userFolder).filePath(QStringLiteral("merova/") + fileName);
    }
    files.system = QStringLiteral("/etc/merova/") + fileName;
#endif
    return files;
}

std::optional<DeploymentSettings> DeploymentSettings::load(const QString& executableDir, QString* error,
                                                           const QProcessEnvironment& environment) {
    return load(Files::find(executableDir, environment), environment, error);
}

std::optional<DeploymentSettings>
DeploymentSettings::load(const Files& files, const QProcessEnvironment& environment, QString* error) {
    Values values;
    fillFromEnvironment(environment, &values);
    // A file named explicitly must be there; the others count where they exist.
    for (const auto& [path, required] :
         {std::pair{files.configured, true}, std::pair{files.besideExecutable, false},
          std::pair{files.user, false}, std::pair{files.system, false}}) {
        if (path.isEmpty() || (!required && !QFileInfo::exists(path))) {
            continue;
        }
        if (!fillFromFile(path, &values, error)) {
            return std::nullopt;
        }
    }
    for (const Field& field : kFields) {
        const Setting& setting = values.*field.member;
        if (setting.value.isEmpty()) {
            *error = missingValueError(field, files);
            return std::nullopt;
        }
        if (const std::optional<QString> problem = field.problem(setting.value)) {
            *error = QStringLiteral("%1 It is set by %2.").arg(*problem, setting.origin);
            return std::nullopt;
        }
    }
    return DeploymentSettings(values.baseUrl.value, values.credentialKey.value);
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
