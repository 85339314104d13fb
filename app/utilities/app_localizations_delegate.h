#pragma once

#include "languages/languages.h"

#include <QLocale>

#include <memory>

namespace merova {

// Chooses the text table for a locale: Turkish for Turkish, English for every other language.
class AppLocalizationsDelegate final {
public:
    // True for the languages of AppConstants::supportedLanguages (Turkish and English).
    bool isSupported(const QLocale& locale) const;
    std::unique_ptr<Languages> load(const QLocale& locale) const;
    // The tables hold no state, so a table is loaded again only when the locale changes.
    bool shouldReload(const AppLocalizationsDelegate& old) const;
};

} // namespace merova
