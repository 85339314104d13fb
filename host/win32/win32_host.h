#pragma once

// Windows-only parts of the host. No Qt here: these files talk to Win32 alone.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace merova::win32 {

// Attaches to the parent's console; under a debugger without one, opens a new console. Says which
// console the standard streams now write to.
enum class OutputConsole { parent, own, none };
OutputConsole attachOutputConsole();

// The process's arguments after the program path as UTF-8 (invalid ones become empty texts).
std::vector<std::string> collectEngineArguments();

// The "AppsUseLightTheme" value of the current user; nothing when it is missing or not a DWORD.
std::optional<std::uint32_t> readAppsUseLightTheme();

// Reads "AppsUseLightTheme" and switches the dark title bar of the window accordingly.
void applySystemTheme(void* windowHandle);

bool isColorizationChangeMessage(const void* message);

// The frame Windows draws around the client area of the host's window (an overlapped window
// without a menu) at a DPI, in physical pixels.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
FrameMargins overlappedFrameMargins(unsigned dpi);

// Icon 101 of the executable at the sizes Windows shows in the title bar (small) and the task bar
// and Alt+Tab (big) at a DPI. The handles (HICON) are null when the resource cannot be loaded and
// are destroyed with this object.
class ApplicationIcons final {
public:
    explicit ApplicationIcons(unsigned dpi);
    ~ApplicationIcons();
    ApplicationIcons(const ApplicationIcons&) = delete;
    ApplicationIcons& operator=(const ApplicationIcons&) = delete;

    void* bigIcon() const { return m_big; }
    void* smallIcon() const { return m_small; }

private:
    void* m_big = nullptr;
    void* m_small = nullptr;
};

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
