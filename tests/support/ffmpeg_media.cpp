/*
 * Lets a test make small media with ffmpeg: the simulator's own runner does the work, and
 * makeMedia reads the result into memory because its temporary folder vanishes on return.
 */
#include "support/ffmpeg_media.h"

#include "sim/segment_cache.h"

#include <QFile>
#include <QTemporaryDir>

namespace merova::test {

std::optional<QString> runFfmpeg(const QStringList& arguments, const QString& workDir) {
    QString error;
    if (sim::runFfmpeg(QStringLiteral("ffmpeg"), arguments, workDir, &error))
        return std::nullopt;
    return error;
}

std::optional<QByteArray> makeMedia(const QStringList& arguments, const QString& format, QString* error) {
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return std::nullopt;
    }
    const QString file = dir.filePath(QStringLiteral("media"));
    // The output name has no extension, so ffmpeg cannot guess the container from it; -f must name
    // it.
    if (const auto failure = runFfmpeg(arguments + QStringList{"-f", format, file}, dir.path())) {
        *error = *failure;
        return std::nullopt;
    }
    QFile made(file);
    if (!made.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + file;
        return std::nullopt;
    }
    return made.readAll();
}

} // namespace merova::test
