#pragma once

#include "sim/picture_sources.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace merova::sim {

struct SimOptions {
    quint16 port = 0; // 0: any free port
    QString seedDir;
    QString cacheDir;
    std::optional<QByteArray> jwtSecret;
    int tokenLifetimeSeconds = 3600;
    int generatedCameras = 0;
    int dvrNotReadyCount = 0;
    int clipReadyDelaySeconds = 10;
    QStringList faults;
    PictureFormat picture;
    bool showHelp = false;
};

// Reads the command line (without the program name). None, with the reason in *error, for an
// unknown flag, a missing or bad value, or a host other than 127.0.0.1.
std::optional<SimOptions> parseSimOptions(const QStringList& arguments, QString* error);
QString simUsage();

// The default cache folder: "merova-sim" under the user's cache folder.
QString defaultCacheDir();

} // namespace merova::sim
