/*
 * Turns the two number files of a backlight device into a fraction. Devices are tried in name
 * order, and one with a missing, malformed or negative number, or a maximum of 0, is passed over
 * for the next.
 */
#include "plugins/screen_brightness/backlight_reader.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace merova {

namespace {
std::optional<long long> readNumber(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    // The kernel ends the number with a newline, which is trimmed; 64 bytes are more than a 64-bit
    // number needs.
    const long long value = file.read(64).trimmed().toLongLong(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<double> brightnessFromBacklightFolder(const QString& folder) {
    const QDir root(folder);
    const auto devices = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& device : devices) {
        const QString base = root.filePath(device);
        const auto level = readNumber(base + QStringLiteral("/brightness"));
        const auto maximum = readNumber(base + QStringLiteral("/max_brightness"));
        if (!level || !maximum || *maximum == 0)
            continue;
        // A level of 300 with a maximum of 1200 gives 0.25; a level above the maximum is held at
        // 1.
        return std::clamp(static_cast<double>(*level) / static_cast<double>(*maximum), 0.0, 1.0);
    }
    return std::nullopt;
}

} // namespace merova
