#include "sim/picture_layout.h"

#include "sim/moment_mark.h"

#include <QFileInfo>

#include <cmath>

namespace merova::sim {
namespace {

constexpr auto kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

QString fontOption() {
    // Without the file ffmpeg falls back to fontconfig's default font.
    return QFileInfo::exists(QString::fromLatin1(kFont)) ? QStringLiteral("fontfile=%1:").arg(kFont)
                                                         : QString();
}

} // namespace

PictureLayout::PictureLayout(const PictureFormat& format) {
    const double cell = format.height / moment_mark::kCellsPerHeight;
    fontSize = static_cast<int>(std::lround(1.3 * cell));
    boxBorder = static_cast<int>(std::lround(0.35 * cell));
    rightMargin = static_cast<int>(std::lround(cell));
    // The mark's plate reaches 5.5 cells up from the bottom; a little room above it.
    clockBottom = static_cast<int>(std::lround(5.75 * cell)) + boxBorder;
    captionBottom = clockBottom + fontSize + 3 * boxBorder;
}

QString burnedText(const PictureLayout& layout, int bottom, const QString& source) {
    return QStringLiteral("drawtext=%1fontsize=%2:fontcolor=white:box=1:boxcolor=black@0.6:boxborderw=%3:"
                          "x=w-tw-%4:y=h-th-%5:%6")
        .arg(fontOption())
        .arg(layout.fontSize)
        .arg(layout.boxBorder)
        .arg(layout.rightMargin + layout.boxBorder)
        .arg(bottom)
        .arg(source);
}

} // namespace merova::sim
