#pragma once

#include "sim/picture_sources.h"

#include <QString>

namespace merova::sim {

// Where the service burns its texts into a picture: everything at the bottom right, the one corner
// of a tile the client leaves free (it draws the camera's name at the top left and its live and
// recording marks at the bottom left). From the bottom: the moment mark in the corner, above it the
// local date and time of the moment, above that the caption. Sizes follow the frame's height, so a
// full HD picture looks like the small one.
struct PictureLayout {
    explicit PictureLayout(const PictureFormat& format);

    int fontSize = 0;
    int boxBorder = 0;
    int rightMargin = 0;
    // From the frame's bottom edge to the bottom of each text.
    int clockBottom = 0;
    int captionBottom = 0;
};

// A drawtext filter in the common look, right-aligned at the layout's margin with its bottom
// `bottom` pixels above the frame's; `source` names the text (textfile=..., expansion=...).
QString burnedText(const PictureLayout& layout, int bottom, const QString& source);

} // namespace merova::sim
