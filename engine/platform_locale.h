#pragma once

#include "engine/export.h"

#include <QObject>
#include <QString>

namespace merova {

inline constexpr const char* kPlatformLocalePlugin = "platform_locale";

class MEROVA_ENGINE_INTERFACES_EXPORT PlatformLocale : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The platform's locale name, beginning with its language code ("tr_TR", "en_US", "de_DE").
    virtual QString localeName() const = 0;
};

} // namespace merova
