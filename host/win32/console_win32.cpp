#include "host/console_decision.h"
#include "host/win32/win32_host.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace merova::win32 {

namespace {

// A program of the Windows subsystem starts with standard streams that lead nowhere (no file
// descriptor); once it is attached to a console, those write to it. Streams that the parent
// redirected to a file or a pipe keep their target.
void writeToConsoleWhenUnconnected(FILE* stream) {
    if (_fileno(stream) >= 0)
        return;
    FILE* unused = nullptr;
    freopen_s(&unused, "CONOUT$", "w", stream);
}

} // namespace

OutputConsole attachOutputConsole() {
    const bool attached = ::AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
    if (!shouldOpenOwnConsole(attached, ::IsDebuggerPresent() != FALSE)) {
        if (!attached)
            return OutputConsole::none;
        writeToConsoleWhenUnconnected(stdout);
        writeToConsoleWhenUnconnected(stderr);
        std::ios::sync_with_stdio();
        return OutputConsole::parent;
    }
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
