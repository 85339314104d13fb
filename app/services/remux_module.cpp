/*
 * Loads the remux module on first use and keeps the outcome, a ready remuxer or a failure text,
 * for later callers of the same instance.
 */
#include "services/remux_module.h"

#include "services/module_library.h"
#include "utilities/own_library_folder.h"

#include <utility>

namespace merova {
namespace {

constexpr char kEntryPoint[] = "merova_remux_hls";

QString& sharedFolderOverride() {
    static QString folder;
    return folder;
}

} // namespace

RemuxModule::RemuxModule(QString folder) : m_folder(std::move(folder)) {}

const RemuxModule::Loaded& RemuxModule::load() {
    // Concurrent first callers wait here for a single load. A failed load is kept as well and is
    // not tried again.
    std::call_once(m_loadOnce, [this] { m_loaded = loadNow(); });
    return m_loaded;
}

RemuxModule::Loaded RemuxModule::loadNow() {
    const ModuleEntry entry =
        loadModuleEntry(m_library, m_folder, QStringLiteral("merova_remux"), kEntryPoint);
    if (!entry.entryPoint)
        return {std::nullopt, entry.failure};
    return {HlsRemuxer(reinterpret_cast<MerovaRemuxHlsFunction>(entry.entryPoint)), QString()};
}

RemuxModule& RemuxModule::shared() {
    // The folder is chosen once, when the static is built, so setSharedFolder has to run before
    // the first call of shared().
    static RemuxModule module(sharedFolderOverride().isEmpty() ? ownLibraryFolder() : sharedFolderOverride());
    return module;
}

void RemuxModule::setSharedFolder(const QString& folder) {
    sharedFolderOverride() = folder;
}

} // namespace merova
