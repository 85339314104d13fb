/*
 * Loads a shared library by folder and name and looks up one symbol in it, answering with the
 * function pointer or with a text that tells which step failed.
 */
#include "services/module_library.h"

#include <QDir>

namespace merova {

ModuleEntry loadModuleEntry(QLibrary& library, const QString& folder, const QString& name,
                            const char* entryPoint) {
    // Without a suffix: QLibrary adds the platform's own (.so, .dll, .dylib).
    library.setFileName(QDir(folder).filePath(name));
    if (!library.load())
        return {nullptr, QStringLiteral("the module %1 cannot be loaded from %2: %3")
                             .arg(name, QDir::toNativeSeparators(folder), library.errorString())};
    const QFunctionPointer entry = library.resolve(entryPoint);
    if (!entry) {
        const QString failure =
            QStringLiteral("the module %1 has no entry point %2")
                .arg(QDir::toNativeSeparators(library.fileName()), QString::fromLatin1(entryPoint));
        library.unload();
        return {nullptr, failure};
    }
    // The pointer is valid only while the module stays loaded, so the caller must not unload the
    // library before its last use.
    return {entry, QString()};
}

} // namespace merova
