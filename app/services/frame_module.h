#pragma once

#include "services/frame_decoder.h"

#include <QLibrary>
#include <QString>

#include <mutex>
#include <optional>

namespace merova {

// The frame module (merova_preview) in one folder, loaded when first asked for. Once loaded it stays
// until the process ends, also after this goes: a decode still running on its worker while the
// program exits must not lose its code.
class FrameModule final {
public:
    // The decoder, or why the module cannot serve.
    struct Loaded {
        std::optional<FrameDecoder> decoder;
        QString failure;
    };

    explicit FrameModule(QString folder);
    FrameModule(const FrameModule&) = delete;
    FrameModule& operator=(const FrameModule&) = delete;

    // Loads the module on the first call, from any thread; every call answers the same.
    const Loaded& load();

    // The application's module, in the folder of the application library itself.
    static FrameModule& shared();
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
