/*
 * Derives a folder from the place of the binary that holds this code. applicationModuleFolder()
 * takes the path from binaryPath() and lets linkedIntoExecutable() decide: a library's own folder
 * is returned as it is, a program's gets data/ appended. An empty path means the system gave no
 * usable answer and leads to data/ beside the program.
 */
#include "utilities/module_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#if defined(Q_OS_WIN)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace merova {
namespace {

// Its address lies inside this binary.
const char kMarker = 0;

#if defined(Q_OS_WIN)
HMODULE ownModule() {
    HMODULE module = nullptr;
    // The flags make the call read its name argument as an address and leave the reference count
    // alone, so no FreeLibrary() is owed.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&kMarker), &module);
    return module;
}

QString binaryPath() {
    const HMODULE module = ownModule();
    if (!module)
        return QString();
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut off, so it fails like 0.
    return length > 0 && length < MAX_PATH ? QString::fromWCharArray(path, static_cast<int>(length))
                                           : QString();
}

bool linkedIntoExecutable(const QString&) {
    return ownModule() == GetModuleHandleW(nullptr);
}
#else
QString binaryPath() {
    Dl_info info{};
    if (dladdr(&kMarker, &info) == 0 || !info.dli_fname)
        return QString();
    return QString::fromLocal8Bit(info.dli_fname);
}

bool linkedIntoExecutable(const QString& path) {
    // /proc/self/exe is a link, so both sides are resolved before they are compared.
    return QFileInfo(path).canonicalFilePath() ==
           QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
#endif

} // namespace

QString applicationModuleFolder() {
    const QString path = binaryPath();
    if (path.isEmpty())
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    const QString folder = QFileInfo(path).absolutePath();
    return linkedIntoExecutable(path) ? QDir(folder).filePath(QStringLiteral("data")) : folder;
}

} // namespace merova
