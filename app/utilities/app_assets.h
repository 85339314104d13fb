#pragma once

#include <QPixmap>
#include <QString>

namespace merova {

// Where the application's bundled assets are (data/assets beside the host), as the application
// context knows it.
class AppAssets final {
public:
    AppAssets() = delete;
    static void setRoot(const QString& assetsFolder);
    static QString root();
    // Path of "assets/images/<name>".
    static QString image(const QString& name);
    // The PNG picture "assets/images/<name>", read by the built-in PNG reader without asking the
    // image plug-ins (which would load them all); null when it cannot be read.
    static QPixmap picture(const QString& name);
    // The picture shown `logicalSize` big (its aspect kept; a side of 0 follows the other) on a screen
    // of `ratio` device pixels to a logical one: read from "<name>@2x.png" where the ratio is above 1
    // and that file is there, scaled to the device pixels and marked with the ratio, so that it stays
    // sharp at 150 % and 200 %. Null when it cannot be read.
    static QPixmap picture(const QString& name, const QSize& logicalSize, qreal ratio);
};

} // namespace merova
