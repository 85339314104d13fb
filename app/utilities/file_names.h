#pragma once

#include <QString>

#include <optional>

namespace merova {

// The text made fit to be a file name in any folder on every system. Names come from the service, so
// whatever could lead out of the folder, hide the file or is refused by Windows goes: path
// separators, the characters <>:"/\|?* and control characters become '_', a name longer than
// maxLength is cut between letters, and leading and trailing dots and spaces are dropped. May leave
// nothing.
QString sanitizedFileName(const QString& name, std::optional<qsizetype> maxLength = std::nullopt);

} // namespace merova
