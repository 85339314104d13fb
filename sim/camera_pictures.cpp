/*
 * Deals the picture sources out to the cameras in turn and collects the pictures to make, in the
 * order in which cameras first need them.
 */
#include "sim/camera_pictures.h"

#include <QSet>

namespace merova::sim {

QVector<VariantSpec> assignPictures(QVector<CameraSeed>& cameras, const PictureFormat& format) {
    const QVector<PictureSource> sources = pictureSources(format);
    QVector<VariantSpec> variants;
    QSet<QString> shared;
    for (qsizetype index = 0; index < cameras.size(); ++index) {
        CameraSeed& camera = cameras[index];
        const PictureSource& source = sources[index % sources.size()];
        // CatalogSeed::load sets the variant to the id, which marks a camera with its own picture;
        // "generic" cameras fall through.
        if (camera.variant == camera.id) {
            variants.append({camera.id, camera.name, source});
            continue;
        }
        // The source name becomes part of the variant, so a second run over the same cameras would
        // append it again.
        camera.variant = QStringLiteral("%1-%2").arg(camera.variant, source.name);
        if (!shared.contains(camera.variant)) {
            shared.insert(camera.variant);
            variants.append({camera.variant, QString(), source});
        }
    }
    return variants;
}

} // namespace merova::sim
