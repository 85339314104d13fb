/*
 * Derives the theme from the palette's active colour group, whether or not a window is active.
 */
#include "plugins/system_theme/palette_theme_rules.h"

namespace merova {

bool isDarkPalette(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    // White text (255) on black (0) is dark, black on white is not; equal greys count as light.
    return qGray(window.rgb()) < qGray(text.rgb());
}

QColor accentColorOf(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Highlight);
}

} // namespace merova
