#pragma once

#include "engine/export.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;

namespace merova {

// Holds the native plug-ins under their registration names. The application looks a plug-in up by
// the interface it needs; tests register fakes the same way.
class MEROVA_ENGINE_INTERFACES_EXPORT PluginRegistrar final {
public:
    // The window is held as a QObject so that this library needs no widget; a QWidget converts.
    explicit PluginRegistrar(QObject* window = nullptr);
    ~PluginRegistrar();
    PluginRegistrar(const PluginRegistrar&) = delete;
    PluginRegistrar& operator=(const PluginRegistrar&) = delete;

    // The top-level window that plug-ins acting on the window (window management, theme) work on.
    // A template only so that the widget type is needed where a plug-in asks, not here.
    template <class Window = QWidget> Window* window() const {
        return qobject_cast<Window*>(m_window.data());
    }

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
    QPointer<QObject> m_window;
    std::vector<Entry> m_entries;
};

} // namespace merova
