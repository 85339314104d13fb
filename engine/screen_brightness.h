#pragma once

#include "engine/export.h"

#include <QObject>

#include <optional>

namespace merova {

inline constexpr const char* kScreenBrightnessPlugin = "screen_brightness";

class MEROVA_ENGINE_INTERFACES_EXPORT ScreenBrightness : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Brightness between 0 and 1, or nothing where the platform does not tell it.
    virtual std::optional<double> brightness() const = 0;
};

} // namespace merova
