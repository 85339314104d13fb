#pragma once

#include "engine/screen_brightness.h"

#include <QString>

namespace merova {

// The least the platforms offer without privileges: the Linux backlight level where the kernel
// exposes one; elsewhere nothing.
class BacklightBrightness final : public ScreenBrightness {
    Q_OBJECT
public:
    explicit BacklightBrightness(QString backlightFolder, QObject* parent = nullptr);
    std::optional<double> brightness() const override;

private:
    QString m_backlightFolder;
};

} // namespace merova
