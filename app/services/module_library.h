#pragma once

#include <QLibrary>
#include <QString>

namespace merova {

// An entry point of one of the application's modules, or why there is none.
struct ModuleEntry {
    QFunctionPointer entryPoint = nullptr;
    QString failure;
};

// Loads the module `name` (without the platform's prefix and suffix) from the folder into `library`
// and resolves the entry point; a module without it is unloaded again.
ModuleEntry loadModuleEntry(QLibrary& library, const QString& folder, const QString& name,
                            const char* entryPoint);

} // namespace merova
