#include "services/frame_module.h"

#include "utilities/own_library_folder.h"

#include <QDir>

#include <utility>

namespace merova {
namespace {

constexpr char kEntryPoint[] = "merova_preview_decode";

QString& sharedFolderOverride() {
    static QString folder;
    return folder;
}

} // namespace

FrameModule::FrameModule(QString folder) : m_folder(std::move(folder)) {}

const FrameModule::Loaded& FrameModule::load() {
    std::call_once(m_loadOnce, [this] { m_loaded = loadNow(); });
    return m_loaded;
}

FrameModule::Loaded FrameModule::loadNow() {
    // Without a suffix: QLibrary adds the platform's own (.so, .dll, .dylib).
    m_library.setFileName(QDir(m_folder).filePath(QStringLiteral("merova_preview")));
    if (!m_library.load())
        return {std::nullopt, QStringLiteral("the module merova_preview cannot be loaded from %1: %2")
                                  .arg(QDir::toNativeSeparators(m_folder), m_library.errorString())};
    const auto entryPoint = reinterpret_cast<MerovaPreviewDecodeFunction>(m_library.resolve(kEntryPoint));
    if (!entryPoint) {
        const QString failure =
            QStringLiteral("the module %1 has no entry point %2")
                .arg(QDir::toNativeSeparators(m_library.fileName()), QString::fromLatin1(kEntryPoint));
        m_library.unload();
        return {std::nullopt, failure};
    }
    return {FrameDecoder(entryPoint), QString()};
}

FrameModule& FrameModule::shared() {
    static FrameModule module(sharedFolderOverride().isEmpty() ? ownLibraryFolder() : sharedFolderOverride());
    return module;
}

void FrameModule::setSharedFolder(const QString& folder) {
    sharedFolderOverride() = folder;
}

} // namespace merova
