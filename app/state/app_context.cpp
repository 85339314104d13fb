#include "state/app_context.h"

#include "helpers/key_value_store.h"

#include <QtGlobal>

namespace merova {

namespace {
AppContext* g_current = nullptr;
} // namespace

AppContext::AppContext() : m_previous(g_current), m_localization(std::make_unique<LocalizationScope>()) {
    g_current = this;
}

AppContext::~AppContext() {
    // The store writes its pending changes as it closes, while the context is still current.
    closeStore();
    // Children (loaders) go before the members they might reach through the context.
    qDeleteAll(children());
    if (g_current == this)
        g_current = m_previous;
}

AppContext* AppContext::current() {
    return g_current;
}

AppContext& AppContext::instance() {
    if (!g_current)
        qFatal("merova: no application context");
    return *g_current;
}

bool AppContext::openStore(const QString& folder) {
    closeStore();
    m_store = KeyValueStore::open(folder);
    return m_store != nullptr;
}

void AppContext::closeStore() {
    m_store.reset();
}

} // namespace merova
