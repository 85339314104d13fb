#include "sim/picture_sources.h"

namespace merova::sim {
namespace {

QString sized(const char* source, const PictureFormat& format, const char* options = "") {
    return QStringLiteral("%1=size=%2x%3:rate=%4%5")
        .arg(QLatin1String(source))
        .arg(format.width)
        .arg(format.height)
        .arg(format.rate)
        .arg(QLatin1String(options));
}

} // namespace

QVector<PictureSource> pictureSources(const PictureFormat& format) {
    return {
        // Taller by 40 rows, cut off again at the top: the pattern's own timecode sits in the top left
        // corner, under the client's name label.
        {QStringLiteral("testsrc2"), QStringLiteral("testsrc2=size=%1x%2:rate=%3,crop=%1:%4:0:40")
                                         .arg(format.width)
                                         .arg(format.height + 40)
                                         .arg(format.rate)
                                         .arg(format.height)},
        {QStringLiteral("smptehdbars"), sized("smptehdbars", format)},
        // Rendered at half size and scaled up: at full size it alone costs as much as all the others.
        {QStringLiteral("mandelbrot"), QStringLiteral("mandelbrot=size=%1x%2:rate=%3,scale=%4:%5")
                                           .arg(format.width / 2)
                                           .arg(format.height / 2)
                                           .arg(format.rate)
                                           .arg(format.width)
                                           .arg(format.height)},
        // Cells of 4 × 4 pixels: a full-size board is noise that no one can follow.
        {QStringLiteral("life"),
         QStringLiteral("life=size=%1x%2:rate=%3:mold=25:ratio=0.3:seed=7:death_color=#20304a:"
                        "life_color=#ffd23f:mold_color=#2a7a5a,scale=%4:%5:flags=neighbor")
             .arg(format.width / 4)
             .arg(format.height / 4)
             .arg(format.rate)
             .arg(format.width)
             .arg(format.height)},
        {QStringLiteral("gradients"), sized("gradients", format, ":speed=0.02:seed=5")},
        {QStringLiteral("sierpinski"), sized("sierpinski", format, ":seed=4")},
    };
}

PictureSource pictureSourceFor(qsizetype cameraIndex, const PictureFormat& format) {
    const QVector<PictureSource> sources = pictureSources(format);
    return sources[cameraIndex % sources.size()];
}

} // namespace merova::sim
