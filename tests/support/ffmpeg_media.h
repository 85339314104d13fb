#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace merova::test {

// Runs ffmpeg as merova-sim runs it (quietly, overwriting, bounded in time) in the folder; nothing
// when it made what it was asked, else why not.
std::optional<QString> runFfmpeg(const QStringList& arguments, const QString& workDir);

// The bytes of one file ffmpeg makes in the container `format` from the arguments (inputs, filters,
// codecs), in a temporary folder of its own; nothing, and why in `error`, when it fails.
std::optional<QByteArray> makeMedia(const QStringList& arguments, const QString& format, QString* error);

} // namespace merova::test
