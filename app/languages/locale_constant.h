#pragma once

#include <QLocale>
#include <QString>

class QObject;

namespace merova::locale_constant {

// The locale of a language code; an empty code means English.
QLocale localeFor(const QString& code);

// The locale of the stored language choice, English when none is stored.
QLocale getLocale();

// Makes the code the language of the requests at once, stores it as the user's choice, and
// answers its locale.
QLocale setLocale(const QString& code);

// setLocale, then the root above the context rebuilds the user interface in that locale; without a
// root only the code is applied and stored.
void changeLanguage(const QObject* context, const QString& code);

} // namespace merova::locale_constant
