/*
 * Looks up the decode function once and keeps the outcome for every later caller, whether it
 * worked or not. shared() holds one instance for the process, whose folder is fixed by its first
 * call.
 */
#include "services/frame_module.h"

#include "services/module_library.h"
#include "utilities/own_library_folder.h"

#include <utility>

namespace merova {
namespace {

constexpr char kEntryPoint[] = "merova_preview_decode";

// No lock guards this text, so it must be set before other threads call shared().
QString& sharedFolderOverride() {
    static QString folder;
    return folder;
}

} // namespace

FrameModule::FrameModule(QString folder) : m_folder(std::move(folder)) {}

const FrameModule::Loaded& FrameModule::load() {
    // Simultaneous first callers wait for the one load. A failure is kept as well and not retried.
    std::call_once(m_loadOnce, [this] { m_loaded = loadNow(); });
    return m_loaded;
}

FrameModule::Loaded FrameModule::loadNow() {
    const ModuleEntry entry =
        loadModuleEntry(m_library, m_folder, QStringLiteral("merova_preview"), kEntryPoint);
    if (!entry.entryPoint)
        return {std::nullopt, entry.failure};
    return {FrameDecoder(reinterpret_cast<MerovaPreviewDecodeFunction>(entry.entryPoint)), QString()};
}

FrameModule& FrameModule::shared() {
    static FrameModule module(sharedFolderOverride().isEmpty() ? ownLibraryFolder() : sharedFolderOverride());
    return module;
}

void FrameModule::setSharedFolder(const QString& folder) {
    sharedFolderOverride() = folder;
}

} // namespace merova
