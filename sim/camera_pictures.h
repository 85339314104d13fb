#pragma once

#include "sim/catalog_seed.h"
#include "sim/segment_cache.h"

#include <QVector>

namespace merova::sim {

// Gives every camera its picture: the source by its position in the catalog. A camera of the seed
// has a picture of its own with its name as the caption; generated cameras share one uncaptioned
// picture per source, so that a large account costs no more than a few pictures. Sets each
// camera's variant and gives the pictures to make, each once.
QVector<VariantSpec> assignPictures(QVector<CameraSeed>& cameras, const PictureFormat& format = {});

} // namespace merova::sim
