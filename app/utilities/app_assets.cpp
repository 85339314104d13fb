#include "utilities/app_assets.h"

#include <QDir>
#include <QImageReader>

namespace merova {

namespace {
QString& assetsRoot() {
    static QString root;
    return root;
}
} // namespace

void AppAssets::setRoot(const QString& assetsFolder) {
    assetsRoot() = assetsFolder;
}

QString AppAssets::root() {
    return assetsRoot();
}

QString AppAssets::image(const QString& name) {
    return QDir(assetsRoot()).filePath(QStringLiteral("images/") + name);
}

QPixmap AppAssets::picture(const QString& name) {
    QImageReader reader(image(name), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace merova
