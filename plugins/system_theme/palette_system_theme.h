#pragma once

#include "engine/system_theme.h"

namespace merova {

// Qt 6.4 offers no colour-scheme query on every platform, but its platform themes fill the
// application palette from the desktop's colours; the theme is read from that palette and
// re-read whenever the application palette changes.
class PaletteSystemTheme final : public SystemTheme {
    Q_OBJECT
public:
    explicit PaletteSystemTheme(QObject* parent = nullptr);
    bool isDark() const override { return m_dark; }
    QColor accentColor() const override { return m_accent; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readPalette();

    bool m_dark = false;
    QColor m_accent;
};

} // namespace merova
