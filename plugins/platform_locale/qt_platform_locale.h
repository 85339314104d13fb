/*
 * Declares the locale source that answers from Qt's system locale and stores nothing itself.
 */
#pragma once

#include "engine/platform_locale.h"

namespace merova {

class QtPlatformLocale final : public PlatformLocale {
    Q_OBJECT
public:
    using PlatformLocale::PlatformLocale;
    QString localeName() const override;
};

} // namespace merova
