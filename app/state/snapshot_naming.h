#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace merova {

// The camera part of a snapshot's file name: the name made fit for a file name as sanitizedFileName
// does, and cut when long. The id stands in when the name leaves nothing, "Merova" when the id does
// neither.
QString snapshotCameraLabel(const QString& cameraName, const QString& cameraId);

// "<camera label> yyyy-MM-dd HH-mm-ss.png", the moment in local time.
QString snapshotFileName(const QString& cameraLabel, const QDateTime& moment);

// The path in `folder` for `fileName` that `taken` does not claim: the name itself, then
// "<stem> (2).png", "<stem> (3).png" and so on.
QString unusedSnapshotPath(const QString& folder, const QString& fileName,
                           const std::function<bool(const QString& path)>& taken);

// "Merova" in the user's pictures folder.
QString defaultSnapshotFolder();

} // namespace merova
