/*
 * Finds the folder of the binary that contains this code through the address of a private
 * constant. binaryPath() hides the platform difference and returns an empty string on failure,
 * which ownLibraryFolder() turns into the program's folder.
 */
#include "utilities/own_library_folder.h"

#include <QCoreApplication>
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
QString binaryPath() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&kMarker), &module))
        return QString();
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    // A truncated path comes back with the length MAX_PATH and is refused rather than used cut
    // short.
    return length > 0 && length < MAX_PATH ? QString::fromWCharArray(path, static_cast<int>(length))
                                           : QString();
}
#else
QString binaryPath() {
    Dl_info info{};
    // dladdr() reports failure as 0, the reverse of the usual C convention.
    if (dladdr(&kMarker, &info) == 0 || !info.dli_fname)
        return QString();
    return QString::fromLocal8Bit(info.dli_fname);
}
#endif

} // namespace

QString ownLibraryFolder() {
    const QString path = binaryPath();
    return path.isEmpty() ? QCoreApplication::applicationDirPath() : QFileInfo(path).absolutePath();
}

} // namespace merova
