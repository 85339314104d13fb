/*
 * Finds the locale root by walking up the QObject parents, then falls back to the application
 * context.
 */
#include "languages/locale_root.h"

#include "state/app_context.h"

namespace merova {

LocaleRoot* LocaleRoot::find(const QObject* context) {
    for (const QObject* object = context; object != nullptr; object = object->parent()) {
        // LocaleRoot does not derive from QObject, so the dynamic_cast crosses to a sibling base
        // of the same object.
        if (auto* root = dynamic_cast<LocaleRoot*>(const_cast<QObject*>(object)))
            return root;
    }
    return processRoot();
}

void LocaleRoot::setProcessRoot(LocaleRoot* root) {
    if (auto* context = AppContext::current())
        context->setLocaleRoot(root);
}

LocaleRoot* LocaleRoot::processRoot() {
    const auto* context = AppContext::current();
    return context ? context->localeRoot() : nullptr;
}

} // namespace merova
