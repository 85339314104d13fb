#pragma once

#include <QString>

namespace merova {

// One language the user can choose in the settings.
struct LanguageListDataModel {
    QString languageName; // shown
    QString languageCode; // two letters
    QString languageFlag; // asset path of the flag picture

    bool operator==(const LanguageListDataModel&) const = default;
};

} // namespace merova
