#pragma once

#include "services/module_library.h"
#include "utilities/module_folder.h"

#include <QLibrary>
#include <QString>

#include <mutex>
#include <optional>
#include <utility>

namespace merova {

// One of the application's modules in one folder, loaded when first asked for, and the service made
// from its entry point. The service names the module (kModuleName), its entry point (kEntryPoint) and
// the entry's type (EntryFunction). Once loaded the module stays until the process ends, also after
// this goes: work still running on a worker while the program exits must not lose its code.
template <typename Service> class AppModule final {
public:
    // The service, or why the module cannot serve.
    struct Loaded {
        std::optional<Service> service;
        QString failure;
    };

    explicit AppModule(QString folder) : m_folder(std::move(folder)) {}
    AppModule(const AppModule&) = delete;
    AppModule& operator=(const AppModule&) = delete;

    // Loads the module on the first call, from any thread; every call answers the same.
    const Loaded& load() {
        std::call_once(m_loadOnce, [this] { m_loaded = loadNow(); });
        return m_loaded;
    }

    // The application's module, in the application's module folder.
    static AppModule& shared() {
        static AppModule module(sharedFolder().isEmpty() ? applicationModuleFolder() : sharedFolder());
        return module;
    }
    // Where shared() looks instead; takes effect only before its first use.
    static void setSharedFolder(const QString& folder) { sharedFolder() = folder; }

private:
    static QString& sharedFolder() {
        static QString folder;
        return folder;
    }

    Loaded loadNow() {
        const ModuleEntry entry = loadModuleEntry(
            m_library, m_folder, QString::fromLatin1(Service::kModuleName), Service::kEntryPoint);
        if (!entry.entryPoint)
            return {std::nullopt, entry.failure};
        return {Service(reinterpret_cast<typename Service::EntryFunction>(entry.entryPoint)), QString()};
    }

    const QString m_folder;
    QLibrary m_library;
    std::once_flag m_loadOnce;
    Loaded m_loaded;
};

} // namespace merova
