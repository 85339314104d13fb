#pragma once

#include <QString>

namespace merova {

// The fonts bundled in assets/fonts (fetched at set-up time; see scripts/fetch-fonts.sh).
class AppFonts final {
public:
    AppFonts() = delete;

    // The family of the camera view's information texts. Without the bundled files the family is
    // unknown to the font database and Qt falls back to the system sans font.
    static inline const QString kPoppins = QStringLiteral("Poppins");

    // Adds the bundled font files of the assets folder to the font database, once per process;
    // later calls do nothing. Missing files are skipped.
    static void loadBundled();
};

} // namespace merova
