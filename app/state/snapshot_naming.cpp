/*
 * Builds a snapshot's path in steps: a label from the camera, a file name from label and moment,
 * then a free path in the folder. The caller decides through `taken` what counts as free, and
 * nothing here creates a file or folder.
 */
#include "state/snapshot_naming.h"

#include "utilities/file_names.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace merova {

namespace {

// Keeps the whole name within the 255 bytes file systems allow, even in four-byte UTF-8 letters.
constexpr qsizetype kMaxLabelLength = 48;

} // namespace

QString snapshotCameraLabel(const QString& cameraName, const QString& cameraId) {
    for (const QString& candidate : {cameraName, cameraId}) {
        if (QString label = sanitizedFileName(candidate, kMaxLabelLength); !label.isEmpty())
            return label;
    }
    return QStringLiteral("Merova");
}

QString snapshotFileName(const QString& cameraLabel, const QDateTime& moment) {
    // The time uses dashes because Windows forbids colons in file names. Both values go in with
    // one arg() call, so a "%2" inside the label is left alone.
    return QStringLiteral("%1 %2.png")
        .arg(cameraLabel, moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
}

QString unusedSnapshotPath(const QString& folder, const QString& fileName,
                           const std::function<bool(const QString& path)>& taken) {
    const QDir dir(folder);
    QString path = dir.filePath(fileName);
    const QFileInfo name(fileName);
    // Numbers start at 2, so "a.png" is followed by "a (2).png". The loop ends only when `taken`
    // answers false.
    for (int number = 2; taken(path); ++number)
        path = dir.filePath(
            QStringLiteral("%1 (%2).%3").arg(name.completeBaseName()).arg(number).arg(name.suffix()));
    return path;
}

QString defaultSnapshotFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
        .filePath(QStringLiteral("Merova"));
}

} // namespace merova
