// The deployment settings file (merova.json beside the executable) holding the input.
#include "fuzz_support.h"

#include "utilities/deployment_settings.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    merova::fuzz::ensureApplication();
    merova::fuzz::workFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace merova;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    {
        // The inner scope closes the file, which flushes what was written, before load() opens it.
        QFile file(QDir(fuzz::workFolder()).filePath(DeploymentSettings::fileName));
        fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                      file.write(bytes) == bytes.size());
    }
    QString error;
    // The empty environment keeps variables of the fuzzing process from supplying a value in place
    // of the input's.
    const auto settings = DeploymentSettings::load(fuzz::workFolder(), &error, QProcessEnvironment());
    if (settings) {
        // What loads is usable as it is.
        fuzz::require(!DeploymentSettings::baseUrlError(settings->baseUrl()));
        fuzz::require(!DeploymentSettings::credentialKeyError(settings->credentialKey()));
        return 0;
    }
    fuzz::require(!error.isEmpty());
    // A refusal tells why, never with the credential key in it.
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    // Parsing above does not throw: broken input gives a discarded value, which is no object, so
    // the key check is skipped.
    if (json.is_object() && json.contains("credentialKey") && json["credentialKey"].is_string()) {
        const QString key = QString::fromStdString(json["credentialKey"].get<std::string>());
        // Keys under 8 characters are skipped, since a short one such as "baseUrl" (7) can stand
        // in a message by chance. The work folder's path is cut out first for the same reason, and
        // a key that is also part of the base URL is excused.
        fuzz::require(key.size() < 8 || !QString(error).remove(fuzz::workFolder()).contains(key) ||
                      (json.contains("baseUrl") && json["baseUrl"].is_string() &&
                       QString::fromStdString(json["baseUrl"].get<std::string>()).contains(key)));
    }
    return 0;
}
