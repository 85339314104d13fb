/*
 * Turns command-line arguments into UTF-8 strings, leaving out the program path. UTF-16 input is
 * converted by utf16ToUtf8(), while byte input is only checked by isValidUtf8() and copied. Both
 * routes put an empty string where an argument fails, so the positions of later arguments do not
 * shift.
 */
#include "host/engine_arguments.h"

#include <cstdint>

namespace merova {

namespace {

// Does not check its input: the caller must pass no surrogate and nothing above 0x10FFFF. The lead
// byte holds the length mark and the top bits, each following byte six more: 0x20AC becomes E2 82
// AC.
void appendUtf8(char32_t codePoint, std::string& out) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

// On failure, out still holds the text converted before the bad unit, so a caller must discard it.
bool utf16ToUtf8(std::u16string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isHighSurrogate(unit)) {
            if (i + 1 >= text.size() || !isLowSurrogate(text[i + 1]))
                return false;
            // Each half carries ten bits, counted from 0x10000: D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            const char32_t codePoint =
                0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            appendUtf8(codePoint, out);
            // Steps over the low half; otherwise the next pass would reject it as unpaired.
            ++i;
        } else if (isLowSurrogate(unit)) {
            return false;
        } else {
            appendUtf8(unit, out);
        }
    }
    return true;
}

std::vector<std::string> engineArgumentsFromUtf16(const std::vector<std::u16string>& argv) {
    std::vector<std::string> result;
    for (std::size_t i = 1; i < argv.size(); ++i) {
        std::string converted;
        // Drops the part converted before the error, so that no truncated argument gets through.
        if (!utf16ToUtf8(argv[i], converted))
            converted.clear();
        result.push_back(std::move(converted));
    }
    return result;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // Checked before the continuation bytes are read, so a sequence cut off at the end is
        // rejected without reading past the text.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // The bit patterns alone admit longer forms than needed: C0 AF decodes to 0x2F, which fits
        // in one byte, and is refused here.
        const bool overlong = (length == 2 && codePoint < 0x80) || (length == 3 && codePoint < 0x800) ||
                              (length == 4 && codePoint < 0x10000);
        if (overlong || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::vector<std::string> engineArgumentsFromArgv(int argc, const char* const* argv) {
    std::vector<std::string> result;
    for (int i = 1; i < argc; ++i) {
        // A null entry becomes an empty view, which counts as valid and yields an empty string.
        const std::string_view argument = argv[i] ? std::string_view(argv[i]) : std::string_view();
        result.emplace_back(isValidUtf8(argument) ? std::string(argument) : std::string());
    }
    return result;
}

} // namespace merova
