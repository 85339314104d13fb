#include "sim/picture_sources.h"

namespace merova::sim {
namespace {

QString sized(const char* source, const char* options = "") {
    return QStringLiteral("%1=size=%2x%3:rate=%4%5")
        .arg(QLatin1String(source))
        .arg(kPictureWidth)
        .arg(kPictureHeight)
        .arg(kPictureRate)
        .arg(QLatin1String(options));
}

} // namespace

const QVector<PictureSource>& pictureSources() {
    static const QVector<PictureSource> sources = {
        // Taller by 40 rows, cut off again at the top: the pattern's own timecode sits in the top left
        // corner, under the client's name label.
        {QStringLiteral("testsrc2"), QStringLiteral("testsrc2=size=%1x%2:rate=%3,crop=%1:%4:0:40")
                                         .arg(kPictureWidth)
                                         .arg(kPictureHeight + 40)
                                         .arg(kPictureRate)
                                         .arg(kPictureHeight)},
        {QStringLiteral("smptehdbars"), sized("smptehdbars")},
        // Rendered at half size and scaled up: at full size it alone costs as much as all the others.
        {QStringLiteral("mandelbrot"), QStringLiteral("mandelbrot=size=%1x%2:rate=%3,scale=%4:%5")
                                           .arg(kPictureWidth / 2)
                                           .arg(kPictureHeight / 2)
                                           .arg(kPictureRate)
                                           .arg(kPictureWidth)
                                           .arg(kPictureHeight)},
        // Cells of 4 × 4 pixels: a full-size board is noise that no one can follow.
        {QStringLiteral("life"),
         QStringLiteral("life=size=%1x%2:rate=%3:mold=25:ratio=0.3:seed=7:death_color=#20304a:"
                        "life_color=#ffd23f:mold_color=#2a7a5a,scale=%4:%5:flags=neighbor")
             .arg(kPictureWidth / 4)
             .arg(kPictureHeight / 4)
             .arg(kPictureRate)
             .arg(kPictureWidth)
             .arg(kPictureHeight)},
        {QStringLiteral("gradients"), sized("gradients", ":speed=0.02:seed=5")},
        {QStringLiteral("sierpinski"), sized("sierpinski", ":seed=4")},
    };
    return sources;
}

const PictureSource& pictureSourceFor(qsizetype cameraIndex) {
    const auto& sources = pictureSources();
    return sources[cameraIndex % sources.size()];
}

} // namespace merova::sim
