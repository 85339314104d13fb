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
};

} // namespace merova
