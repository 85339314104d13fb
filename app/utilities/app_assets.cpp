/*
 * Resolves asset paths against the root folder held by the application context and loads PNG
 * pictures from its images folder.
 */
#include "utilities/app_assets.h"

#include "state/app_context.h"

#include <QDir>
#include <QImageReader>

namespace merova {

namespace {
QString assetsRoot() {
    // Reading uses current() and answers an empty root when there is no context, whereas setRoot()
    // goes through instance().
    const auto* context = AppContext::current();
    return context ? context->assetsRoot() : QString();
}
} // namespace

void AppAssets::setRoot(const QString& assetsFolder) {
    AppContext::instance().setAssetsRoot(assetsFolder);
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
