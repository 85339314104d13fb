#pragma once

#include "services/hls_remuxer.h"

#include <QLibrary>
#include <QString>

#include <mutex>
#include <optional>

namespace merova {

// The remux module (merova_remux) in one folder, loaded when first asked for. Once loaded it stays
// until the process ends, also after this goes: a remux still running on its worker while the
// program exits must not lose its code.
class RemuxModule final {
public:
    // The remuxer, or why the module cannot serve.
    struct Loaded {
        std::optional<HlsRemuxer> remuxer;
        QString failure;
    };

    explicit RemuxModule(QString folder);
    RemuxModule(const RemuxModule&) = delete;
    RemuxModule& operator=(const RemuxModule&) = delete;

    // Loads the module on the first call, from any thread; every call answers the same.
    const Loaded& load();

    // The application's module, in the folder of the application library itself.
    static RemuxModule& shared();
    // Where shared() looks instead; takes effect only before its first use.
    static void setSharedFolder(const QString& folder);

private:
    Loaded loadNow();

    const QString m_folder;
    QLibrary m_library;
    std::once_flag m_loadOnce;
    Loaded m_loaded;
};

} // namespace merova
