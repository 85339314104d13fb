#include "host/console_decision.h"
#include "host/win32/win32_host.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace merova::win32 {

OutputConsole attachOutputConsole() {
    const bool attached = ::AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
    if (!shouldOpenOwnConsole(attached, ::IsDebuggerPresent() != FALSE))
        return attached ? OutputConsole::parent : OutputConsole::none;
    if (!::AllocConsole())
        return OutputConsole::none;
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    return OutputConsole::own;
}

ComApartment::ComApartment() {
    // The result is deliberately not acted upon: the host runs either way.
    m_initialized = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

ComApartment::~ComApartment() {
    if (m_initialized)
        ::CoUninitialize();
}

} // namespace merova::win32
