/*
 * Abstract interface for reading whether the system theme is dark and its accent colour, with a
 * signal carrying the dark flag.
 */
#pragma once

#include "engine/export.h"

#include <QColor>
#include <QObject>

namespace merova {

inline constexpr const char* kSystemThemePlugin = "system_theme";

class MEROVA_ENGINE_INTERFACES_EXPORT SystemTheme : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isDark() const = 0;
    virtual QColor accentColor() const = 0;
signals:
    void themeChanged(bool dark);
};

} // namespace merova
