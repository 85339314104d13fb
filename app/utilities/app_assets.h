#pragma once

#include <QString>

namespace merova {

// Where the application's bundled assets are (data/assets beside the host).
class AppAssets final {
public:
    AppAssets() = delete;
    static void setRoot(const QString& assetsFolder);
    static QString root();
    // Path of "assets/images/<name>".
    static QString image(const QString& name);
};

} // namespace merova
