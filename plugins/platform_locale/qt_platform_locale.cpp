/*
 * Asks Qt for the system locale at each call, giving language and territory such as "de_DE".
 */
#include "plugins/platform_locale/qt_platform_locale.h"

#include <QLocale>

namespace merova {

QString QtPlatformLocale::localeName() const {
    return QLocale::system().name();
}

} // namespace merova
