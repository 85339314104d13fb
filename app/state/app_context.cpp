#include "state/app_context.h"

#include "helpers/key_value_store.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace merova {

namespace {
// The contexts alive, the one in force last. Only the user-interface thread makes and ends them.
std::vector<AppContext*>& liveContexts() {
    static std::vector<AppContext*> contexts;
    return contexts;
}
} // namespace

AppContext::AppContext() : m_localization(std::make_unique<LocalizationScope>()) {
    liveContexts().push_back(this);
}

AppContext::~AppContext() {
    // Children (picture loader, progress dialog) go first, while the store and the rest they might
    // reach are still there; deleting one may make another, so the list is read anew each time.
    while (!children().isEmpty())
        delete children().constFirst();
    // The store writes its pending changes as it closes, while the context is still in force.
    closeStore();
    auto& contexts = liveContexts();
    contexts.erase(std::remove(contexts.begin(), contexts.end(), this), contexts.end());
}

AppContext* AppContext::current() {
    const auto& contexts = liveContexts();
    return contexts.empty() ? nullptr : contexts.back();
}

AppContext& AppContext::instance() {
    AppContext* context = current();
    if (!context)
        qFatal("merova: no application context");
    return *context;
}

bool AppContext::openStore(const QString& folder) {
    closeStore();
    m_store = KeyValueStore::open(folder);
    m_wall.attach(m_store.get());
    return m_store != nullptr;
}

void AppContext::closeStore() {
    if (m_store)
        m_wall.attach(nullptr);
    m_store.reset();
}

} // namespace merova
