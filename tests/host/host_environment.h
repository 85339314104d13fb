#pragma once

#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace merova::test {

inline QString hostProgram() {
    return QDir(qEnvironmentVariable("MEROVA_BIN_DIR")).filePath("merova");
}

// The environment the tests start the host in: its own store folder under home, a service address
// where nobody answers, a valid credential key, and no error dialog (nobody is there to close it).
// Each extra assignment is "NAME=value".
inline QProcessEnvironment hostEnvironment(const QString& home, const QStringList& extraAssignments = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_DATA_HOME", QDir(home).filePath("data"));
    environment.insert("XDG_CONFIG_HOME", QDir(home).filePath("config"));
    environment.insert("MEROVA_BASE_URL", "http://127.0.0.1:9/api/v1/");
    environment.insert("MEROVA_CREDENTIAL_KEY", "TestKey0123456789abcdefghijklmno");
    environment.insert("MEROVA_NO_ERROR_DIALOG", "1");
    environment.remove("MEROVA_CONFIG");
    for (const auto& assignment : extraAssignments) {
        const auto parts = assignment.split('=');
        environment.insert(parts.value(0), parts.mid(1).join('='));
    }
    return environment;
}

} // namespace merova::test
