#include "host/resource_ids.h"
#include "host/win32/win32_host.h"

#include <windows.h>

namespace merova::win32 {

namespace {

// Functions of newer Windows versions (10, 1607 on) are looked up at run time, so that the program
// still starts on older ones, which get the system-DPI answers instead.
template <typename Function> Function user32Function(const char* name) {
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr)
        return nullptr;
    // Through the generic function pointer type, which the compiler accepts for any other.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(user32, name)));
}

int systemMetricForDpi(int index, unsigned dpi) {
    using MetricForDpi = int(WINAPI*)(int, UINT);
    static const auto metricForDpi = user32Function<MetricForDpi>("GetSystemMetricsForDpi");
    return metricForDpi ? metricForDpi(index, dpi) : ::GetSystemMetrics(index);
}

HICON loadIcon(int width, int height) {
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(MEROVA_ICON),
                                           IMAGE_ICON, width, height, LR_DEFAULTCOLOR));
}

} // namespace

FrameMargins overlappedFrameMargins(unsigned dpi) {
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = user32Function<AdjustForDpi>("AdjustWindowRectExForDpi");
    constexpr DWORD style = WS_OVERLAPPEDWINDOW;
    RECT rect{0, 0, 0, 0};
    const BOOL adjusted = adjustForDpi ? adjustForDpi(&rect, style, FALSE, 0, dpi)
                                       : ::AdjustWindowRectEx(&rect, style, FALSE, 0);
    if (!adjusted)
        return {};
    return {-rect.left, -rect.top, rect.right, rect.bottom};
}

ApplicationIcons::ApplicationIcons(unsigned dpi)
    : m_big(loadIcon(systemMetricForDpi(SM_CXICON, dpi), systemMetricForDpi(SM_CYICON, dpi))),
      m_small(loadIcon(systemMetricForDpi(SM_CXSMICON, dpi), systemMetricForDpi(SM_CYSMICON, dpi))) {}

ApplicationIcons::~ApplicationIcons() {
    for (void* icon : {m_big, m_small}) {
        if (icon != nullptr)
            ::DestroyIcon(static_cast<HICON>(icon));
    }
}

} // namespace merova::win32
