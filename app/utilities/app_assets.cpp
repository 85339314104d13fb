#include "utilities/app_assets.h"

#include "state/app_context.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSizeF>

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

namespace {
QImage readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// "logo.png" -> "logo@2x.png".
QString doubleName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name + QStringLiteral("@2x") : name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

QSize fitted(const QSize& source, const QSizeF& box) {
    if (box.width() <= 0)
        return {qMax(1, qRound(source.width() * box.height() / source.height())),
                qMax(1, qRound(box.height()))};
    if (box.height() <= 0)
        return {qMax(1, qRound(box.width())),
                qMax(1, qRound(source.height() * box.width() / source.width()))};
    return source.scaled(box.toSize(), Qt::KeepAspectRatio);
}
} // namespace

QPixmap AppAssets::picture(const QString& name) {
    return QPixmap::fromImage(readPng(image(name)));
}

QPixmap AppAssets::picture(const QString& name, const QSize& logicalSize, qreal ratio) {
    QImage source;
    if (const QString twice = image(doubleName(name)); ratio > 1 && QFileInfo::exists(twice))
        source = readPng(twice);
    if (source.isNull())
        source = readPng(image(name));
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        return {};
    const QSize pixels = fitted(source.size(), QSizeF(logicalSize) * ratio);
    QPixmap picture =
        QPixmap::fromImage(source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace merova
