// The host's Win32 parts against the real Win32 API, run under Wine on Linux (or on Windows).
// Built and run by scripts/check-win32.sh. It prints "win32-host-test: started" before any check,
// so that a run that never got that far (Wine could not start) is told apart from a failed check.
#include "host/console_decision.h"
#include "host/engine_arguments.h"
#include "host/theme_decision.h"
#include "host/win32/win32_host.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Counts failures in this process only; what goes wrong in a child process comes back as its exit
// code and is turned into a check here.
int failures = 0;

void check(bool condition, const char* name, const std::string& detail = {}) {
    if (condition) {
        std::printf("ok   %s\n", name);
    } else {
        ++failures;
        std::printf("FAIL %s%s%s\n", name, detail.empty() ? "" : ": ", detail.c_str());
    }
    // Flushed after each result, so the lines already printed are kept if a later check crashes
    // the program.
    std::fflush(stdout);
}

std::string hex(const std::string& text) {
    std::string out;
    char byte[4];
    // The bytes are taken as unsigned because a negative char would be sign-extended by %02X: C4
    // would print as FFFFFFC4 and be cut off by the four-byte buffer.
    for (unsigned char c : text) {
        std::snprintf(byte, sizeof byte, "%02X", c);
        out += byte;
    }
    return out.empty() ? "(empty)" : out;
}

std::wstring selfPath() {
    std::wstring path(MAX_PATH, L'\0');
    // The call returns the length without the terminator, so the resize drops the unused padding;
    // on failure it returns 0 and the path is empty.
    path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

// Runs this program again with the command line after its path; the child's exit code, or nothing
// when it did not start or end within 30 s.
std::optional<DWORD> runChild(const std::wstring& arguments, DWORD creationFlags = 0) {
    // The path is quoted because it may contain spaces, and with no application name given,
    // Windows takes the program from this first token. The string is not const because
    // CreateProcessW may write into the buffer.
    std::wstring commandLine = L"\"" + selfPath() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, creationFlags, nullptr,
                          nullptr, &startup, &process))
        return std::nullopt;
    // Set only when the child ended in time and its code could be read. A child that is still
    // running after the wait is terminated with 99, but the caller sees an empty result, not that
    // number.
    std::optional<DWORD> exitCode;
    if (::WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) {
        DWORD code = 0;
        if (::GetExitCodeProcess(process.hProcess, &code))
            exitCode = code;
    } else {
        ::TerminateProcess(process.hProcess, 99);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return exitCode;
}

// The arguments the parent passes to the child: non-ASCII, an unpaired surrogate, quoting, a
// character outside the basic plane, an empty argument.
const wchar_t kChildArguments[] =
    L"--arguments-child \u0130stanbul-\u015f \xD800x \"two words\" \U0001F3A5 \"\"";
// The same arguments as UTF-8, without the program path: U+0130 becomes C4 B0 and U+1F3A5, a
// surrogate pair in UTF-16, becomes the four bytes F0 9F 8E A5. The argument with the unpaired
// surrogate turns into an empty string as a whole, its x included, but keeps its place, so the
// arguments after it do not shift.
const std::vector<std::string> kExpectedChildArguments = {
    "--arguments-child", "\xC4\xB0stanbul-\xC5\x9F", "", "two words", "\xF0\x9F\x8E\xA5", ""};

// The comparison is made in the child, which hands its parent just 0 or 1. On a mismatch the
// arguments are printed as hex, so that bytes a console could not show properly can still be read.
int argumentsChild() {
    const auto arguments = merova::win32::collectEngineArguments();
    if (arguments == kExpectedChildArguments)
        return 0;
    for (const auto& argument : arguments)
        std::printf("child argument: %s\n", hex(argument).c_str());
    return 1;
}

void checkArguments() {
    const auto exitCode = runChild(kChildArguments);
    // An empty optional does not equal 0, so a child that never ran fails the check as well, with
    // its own detail text.
    check(exitCode == 0u, "command line: non-ASCII, invalid UTF-16, quotes, empty",
          exitCode ? "child exit code " + std::to_string(*exitCode) : "child did not run");
}

constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

void checkThemeRegistry() {
    HKEY key = nullptr;
    // Opens the key or creates it where it does not exist yet, as may be the case in a new Wine
    // prefix. The right to set values is enough, since the reading is left to the function under
    // test.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalizeKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS) {
        check(false, "theme: the test can write the registry key");
        return;
    }
    for (const DWORD value : {DWORD{0}, DWORD{1}}) {
        ::RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                         sizeof(value));
        const auto read = merova::win32::readAppsUseLightTheme();
        check(read == value,
              value == 0 ? "theme: AppsUseLightTheme 0 is read" : "theme: AppsUseLightTheme 1 is read");
        // 0 stands for dark and 1 for light, so the expected answer is true exactly when the value
        // written was 0.
        check(merova::darkTitleBarFromLightThemeValue(read) == (value == 0),
              value == 0 ? "theme: 0 gives a dark title bar" : "theme: 1 gives a light title bar");
    }
    const wchar_t text[] = L"0";
    ::RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text));
    // This asks whether a value was returned at all, not whether it is zero; a text "0" taken for
    // the number 0 would fail here.
    check(!merova::win32::readAppsUseLightTheme(), "theme: a text value is not read");
    ::RegDeleteValueW(key, L"AppsUseLightTheme");
    check(!merova::win32::readAppsUseLightTheme(), "theme: a missing value is not read");
    ::RegCloseKey(key);
}

// Width and height of an icon's image.
std::optional<std::pair<int, int>> iconSize(void* icon) {
    ICONINFO info{};
    if (icon == nullptr || !::GetIconInfo(static_cast<HICON>(icon), &info))
        return std::nullopt;
    BITMAP bitmap{};
    // The colour bitmap can be null, as it is for a black-and-white icon, and then the mask is
    // measured instead.
    const bool read =
        ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap) != 0;
    // GetIconInfo() makes new bitmaps that the caller must delete. Both are released before the
    // result of the read is looked at, so a failed read does not leak them.
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    if (!read)
        return std::nullopt;
    return std::pair{int(bitmap.bmWidth), int(bitmap.bmHeight)};
}

std::string sizeText(const std::optional<std::pair<int, int>>& size) {
    return size ? std::to_string(size->first) + "x" + std::to_string(size->second) : "no icon";
}

void checkIcons() {
    struct Case {
        unsigned dpi;
        int bigSide;
        int smallSide;
    };
    // The sides grow with dpi / 96: at 144 dpi the factor is 1.5, so 32 becomes 48 and 16 becomes
    // 24.
    for (const Case c : {Case{96, 32, 16}, Case{144, 48, 24}, Case{192, 64, 32}}) {
        const merova::win32::ApplicationIcons icons(c.dpi);
        const auto bigSize = iconSize(icons.bigIcon());
        const auto smallSize = iconSize(icons.smallIcon());
        const std::string name = "icon 101 at " + std::to_string(c.dpi) + " dpi";
        // A missing icon yields an empty size, which equals no pair, so it fails with "no icon" as
        // the detail.
        check(bigSize == std::pair{c.bigSide, c.bigSide}, (name + ", big").c_str(), sizeText(bigSize));
        check(smallSize == std::pair{c.smallSide, c.smallSide}, (name + ", small").c_str(),
              sizeText(smallSize));
    }
}

void checkFrameMargins() {
    const auto at96 = merova::win32::overlappedFrameMargins(96);
    const auto at192 = merova::win32::overlappedFrameMargins(192);
    const auto text = [](const merova::win32::FrameMargins& m) {
        return std::to_string(m.left) + "," + std::to_string(m.top) + "," + std::to_string(m.right) + "," +
               std::to_string(m.bottom);
    };
    // Only relations are checked, since exact frame widths depend on the system's metrics. The top
    // must exceed the left because it includes the title bar as well as the border.
    check(at96.left > 0 && at96.top > at96.left && at96.left == at96.right && at96.right == at96.bottom,
          "frame at 96 dpi: a title bar above even borders", text(at96));
    check(at192.top > at96.top && at192.left > at96.left, "frame at 192 dpi is larger", text(at192));
}

// The console a detached process ends up with when its parent is the given kind of process.
int consoleChild() {
    // Not under a debugger: never a console of its own.
    return static_cast<int>(merova::win32::attachOutputConsole());
}

// The middle process of three: the test starts it with or without a console, it starts the child
// detached, and it passes the child's outcome on as its own exit code. This lets the test choose
// what kind of parent the child sees, whatever console the test itself has. 99 means that the
// child gave no result.
int consoleParent() {
    const auto exitCode = runChild(L"--console-child", DETACHED_PROCESS);
    return exitCode ? static_cast<int>(*exitCode) : 99;
}

void checkConsole() {
    struct Case {
        bool attached;
        bool debugger;
        bool opensOwn;
    };
    bool decisions = true;
    // These are all four combinations of the two flags; only no attached console together with a
    // debugger may open an own one.
    for (const Case c : {Case{true, false, false}, Case{true, true, false}, Case{false, false, false},
                         Case{false, true, true}})
        decisions = decisions && merova::shouldOpenOwnConsole(c.attached, c.debugger) == c.opensOwn;
    check(decisions, "console: own console only under a debugger without a parent console");

    // A parent with a console of its own (started from a console window) and one without any
    // (double-clicked); the child itself starts detached either way.
    const auto fromConsole = runChild(L"--console-parent", CREATE_NEW_CONSOLE);
    // The outcome is an enum value that has travelled through two exit codes, hence the cast to
    // DWORD. An empty result matches no outcome and fails.
    check(fromConsole == static_cast<DWORD>(merova::win32::OutputConsole::parent),
          "console: started from a console, the parent's console is used",
          fromConsole ? "outcome " + std::to_string(*fromConsole) : "did not run");
    const auto withoutConsole = runChild(L"--console-parent", DETACHED_PROCESS);
    check(withoutConsole == static_cast<DWORD>(merova::win32::OutputConsole::none),
          "console: started without a console or debugger, none is opened",
          withoutConsole ? "outcome " + std::to_string(*withoutConsole) : "did not run");
}

} // namespace

int main() {
    int argc = 0;
    // The wide command line is parsed here because main() has no wide arguments. The mode is
    // copied into a string before the array is released, and a failed parse leaves it empty.
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    const std::wstring mode = argv && argc > 1 ? argv[1] : L"";
    ::LocalFree(argv);
    // The child modes must return before any check runs. A child that fell through would run the
    // checks itself and start further children, which would do the same.
    if (mode == L"--arguments-child")
        return argumentsChild();
    if (mode == L"--console-child")
        return consoleChild();
    if (mode == L"--console-parent")
        return consoleParent();

    std::puts("win32-host-test: started");
    std::fflush(stdout);
    checkArguments();
    checkThemeRegistry();
    checkIcons();
    checkFrameMargins();
    checkConsole();
    std::printf("win32-host-test: %d failed\n", failures);
    // The exit status only tells success from failure; the number of failed checks is in the line
    // printed before it.
    return failures == 0 ? 0 : 1;
}
