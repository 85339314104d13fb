#pragma once

#include <string>
#include <string_view>
#include <vector>

// Conversion of command-line arguments to the UTF-8 texts the engine receives. An argument that is
// not valid in its encoding becomes an empty text and keeps its place.
namespace merova {

// Strict UTF-16 to UTF-8; nothing when the input holds an unpaired surrogate.
bool utf16ToUtf8(std::u16string_view text, std::string& out);

// Every argument after the program path.
std::vector<std::string> engineArgumentsFromUtf16(const std::vector<std::u16string>& argv);

bool isValidUtf8(std::string_view text);

// argv as the C runtime gives it on POSIX systems (already bytes; checked to be UTF-8).
std::vector<std::string> engineArgumentsFromArgv(int argc, const char* const* argv);

} // namespace merova
