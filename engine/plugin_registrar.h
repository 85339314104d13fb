#pragma once

#include "engine/export.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

namespace merova {

// Holds the native plug-ins under their registration names. The application looks a plug-in up by
// the interface it needs; tests register fakes the same way.
class MEROVA_ENGINE_EXPORT PluginRegistrar final {
public:
    explicit PluginRegistrar(QWidget* window = nullptr);
    ~PluginRegistrar();
    PluginRegistrar(const PluginRegistrar&) = delete;
    PluginRegistrar& operator=(const PluginRegistrar&) = delete;

    // The top-level window that plug-ins acting on the window (window management, theme) work on.
    QWidget* window() const { return m_window; }

    // A second plug-in under a name already used replaces the first.
    void registerPlugin(const QString& name, std::unique_ptr<QObject> plugin);

    QStringList names() const;
    QObject* plugin(const QString& name) const;

    template <class Interface> Interface* find() const {
        for (const auto& entry : m_entries) {
            if (auto* found = dynamic_cast<Interface*>(entry.plugin.get()))
                return found;
        }
        return nullptr;
    }

    void clear();

private:
    struct Entry {
        QString name;
        std::unique_ptr<QObject> plugin;
    };
    QPointer<QWidget> m_window;
    std::vector<Entry> m_entries;
};

} // namespace merova
