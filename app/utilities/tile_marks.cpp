/*
 * Maps a status code to the two marks: 2, 5 and 6 show neither, 4 and 8 show both, and other codes
 * show live alone.
 */
#include "utilities/tile_marks.h"

namespace merova {

TileMarks TileMarks::forStatus(std::optional<qint64> status) {
    if (!status)
        return {};
    const qint64 code = *status;
    return {.live = code != 2 && code != 5 && code != 6, .recording = code == 4 || code == 8};
}

} // namespace merova
