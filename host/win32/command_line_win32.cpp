/*
 * Fetches the process's command line as UTF-16, splits it by the Windows rules and hands it on for
 * conversion; if splitting fails, the result is empty.
 */
#include "host/engine_arguments.h"
#include "host/win32/win32_host.h"

#include <windows.h>

#include <shellapi.h>

namespace merova::win32 {

std::vector<std::string> collectEngineArguments() {
    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (argv == nullptr)
        return {};
    // Holds copies, so the array from Windows can be freed before conversion. The program path
    // stays at index 0, which engineArgumentsFromUtf16() skips.
    std::vector<std::u16string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        arguments.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    ::LocalFree(argv);
    return engineArgumentsFromUtf16(arguments);
}

} // namespace merova::win32
