#pragma once

// Windows-only parts of the host. No Qt here: these files talk to Win32 alone.
#include <string>
#include <vector>

namespace merova::win32 {

// Attaches to the parent's console; under a debugger without one, opens a new console.
void attachOutputConsole();

// The process's arguments after the program path as UTF-8 (invalid ones become empty texts).
std::vector<std::string> collectEngineArguments();

// Reads "AppsUseLightTheme" and switches the dark title bar of the window accordingly.
void applySystemTheme(void* windowHandle);

bool isColorizationChangeMessage(const void* message);

// Initialises COM for the main thread as a single-threaded apartment for its lifetime.
class ComApartment final {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool m_initialized = false;
};

} // namespace merova::win32
