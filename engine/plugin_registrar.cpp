/*
 * Keeps plug-ins in a vector in registration order and owns each through a unique_ptr. Lookups
 * walk that vector from the front, and the destructor goes through clear(), so destruction follows
 * the same reverse order as an explicit clear.
 */
#include "engine/plugin_registrar.h"

#include <algorithm>

namespace merova {

PluginRegistrar::PluginRegistrar(QObject* window) : m_window(window) {}

PluginRegistrar::~PluginRegistrar() {
    clear();
}

void PluginRegistrar::registerPlugin(const QString& name, std::unique_ptr<QObject> plugin) {
    auto existing =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; });
    if (existing != m_entries.end()) {
        // Replacing in place keeps the entry's position, and so its turn in the release order; the
        // old plug-in is destroyed here.
        existing->plugin = std::move(plugin);
        return;
    }
    m_entries.push_back({name, std::move(plugin)});
}

QStringList PluginRegistrar::names() const {
    QStringList result;
    for (const auto& entry : m_entries)
        result << entry.name;
    return result;
}

QObject* PluginRegistrar::plugin(const QString& name) const {
    for (const auto& entry : m_entries) {
        if (entry.name == name)
            return entry.plugin.get();
    }
    return nullptr;
}

void PluginRegistrar::clear() {
    // Later plug-ins may use earlier ones (the video output uses the player library): release in reverse.
    while (!m_entries.empty())
        m_entries.pop_back();
}

} // namespace merova
