/*
 * Makes a window's title bar follow the user's light or dark setting for apps. applySystemTheme()
 * reads the registry afresh on each call, so a caller can repeat it when
 * isColorizationChangeMessage() reports a change.
 */
#include "host/theme_decision.h"
#include "host/win32/win32_host.h"

#include <windows.h>

#include <dwmapi.h>

#include <optional>

namespace merova::win32 {

namespace {

constexpr DWORD kUseImmersiveDarkMode = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE

} // namespace

std::optional<std::uint32_t> readAppsUseLightTheme() {
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status = ::RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    // Covers a missing value as well as one of another type, since the read accepts only a DWORD.
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void applySystemTheme(void* windowHandle) {
    const auto dark = darkTitleBarFromLightThemeValue(readAppsUseLightTheme());
    if (!dark)
        return;
    // The attribute is read as a Win32 BOOL, which is wider than a C++ bool.
    const BOOL enable = *dark ? TRUE : FALSE;
    ::DwmSetWindowAttribute(static_cast<HWND>(windowHandle), kUseImmersiveDarkMode, &enable, sizeof(enable));
}

bool isColorizationChangeMessage(const void* message) {
    return static_cast<const MSG*>(message)->message == WM_DWMCOLORIZATIONCOLORCHANGED;
}

} // namespace merova::win32
