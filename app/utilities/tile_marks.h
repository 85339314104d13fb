#pragma once

#include <QtGlobal>

#include <optional>

namespace merova {

// Which of the live and recording marks a camera tile shows for the camera's status code.
struct TileMarks {
    bool live = false;
    bool recording = false;

    bool operator==(const TileMarks&) const = default;

    // A camera without a status shows neither mark: nothing is known about its broadcast, and a
    // live mark would claim one.
    static TileMarks forStatus(std::optional<qint64> status);
};

} // namespace merova
