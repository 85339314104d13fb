#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace merova {

// The camera part of a snapshot's file name. The name comes from the service, so whatever could
// lead out of the folder or is refused by Windows goes: path separators, the characters <>:"/\|?*
// and control characters become '_', leading and trailing dots and spaces are dropped, and a long
// name is cut. The id stands in when the name leaves nothing, "Merova" when the id does neither.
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
