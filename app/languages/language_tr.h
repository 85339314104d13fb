/*
 * Declares one override for each entry of the shared text list, so the list alone decides which
 * getters exist.
 */
#pragma once

#include "languages/languages.h"

namespace merova {

// The Turkish texts.
class LanguageTr final : public Languages {
public:
#define MEROVA_LANGUAGE_OVERRIDE_TEXT(name) QString name() const override;
    MEROVA_LANGUAGE_TEXTS(MEROVA_LANGUAGE_OVERRIDE_TEXT)
#undef MEROVA_LANGUAGE_OVERRIDE_TEXT
};

} // namespace merova
