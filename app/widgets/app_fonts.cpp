/*
 * Registers the font files found in the assets folder with Qt's font database, so that widgets can
 * ask for them by family name.
 */
#include "widgets/app_fonts.h"

#include "utilities/app_assets.h"

#include <QDir>
#include <QFontDatabase>
#include <QLoggingCategory>

namespace merova {

Q_LOGGING_CATEGORY(lcFonts, "merova.fonts")

void AppFonts::loadBundled() {
    static bool loaded = false;
    if (loaded || AppAssets::root().isEmpty())
        return;
    // Set only once the assets root is known, so an earlier call does not use up the single
    // attempt. A font that fails is not tried again.
    loaded = true;
    const QDir folder(QDir(AppAssets::root()).filePath(QStringLiteral("fonts")));
    const QStringList files =
        folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
    for (const QString& file : files) {
        if (QFontDatabase::addApplicationFont(folder.filePath(file)) < 0)
            qCWarning(lcFonts) << "cannot load the font" << file;
    }
    if (files.isEmpty())
        qCDebug(lcFonts) << "no bundled fonts in" << folder.path() << "- the system sans font stands in";
}

} // namespace merova
