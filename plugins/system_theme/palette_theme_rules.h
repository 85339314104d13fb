#pragma once

#include "plugins/plugin_export.h"

#include <QColor>
#include <QPalette>

namespace merova {

// Dark when the window background is darker than the window text (by perceived grey level).
MEROVA_PLUGIN_EXPORT bool isDarkPalette(const QPalette& palette);

MEROVA_PLUGIN_EXPORT QColor accentColorOf(const QPalette& palette);

} // namespace merova
