#include "languages/languages.h"

#include "languages/localization_scope.h"

namespace merova {

// There is one scope for the whole process, so every context finds the same table.
const Languages& Languages::of(const QObject*) {
    return LocalizationScope::instance().table();
}

} // namespace merova
