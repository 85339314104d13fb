#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace merova {

// The language code the client starts with: a stored, non-empty choice as it stands (even one the
// client does not support), else the platform's language when it is Turkish or English, else "en".
QString initialLanguageCode(const std::optional<QString>& storedCode, const QString& platformLocaleName);

// The supported locale whose language equals the requested one's, else English; sets
// AppConstants::languageCode to the language code of the result. Languages are compared by
// QLocale::Language, so deprecated codes ("iw") count as their current ones ("he").
QLocale resolveLocale(const std::optional<QLocale>& requested);

} // namespace merova
