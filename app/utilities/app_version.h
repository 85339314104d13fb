#pragma once

#include <QString>

#include <optional>

namespace merova {

// The application's own version, read once per run and kept in the application context.
class AppVersion final {
public:
    AppVersion() = delete;

    // Reads the version (the application's declared version, else the one it was built with) and
    // keeps it; later calls answer the kept text.
    static QString read();
    // The kept version; none until read() has run.
    static std::optional<QString> current();

    // The label, a space and the version; the label alone until the version has been read.
    static QString line(const QString& label);
};

} // namespace merova
