// The host's conversion of command-line arguments (UTF-16 on Windows, bytes elsewhere) to UTF-8.
#include "host/engine_arguments.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool holds) {
    if (!holds)
        std::abort();
}

bool hasUnpairedSurrogate(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        else if (unit >= 0xD800 && unit <= 0xDFFF)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace merova;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // Bytes: valid exactly when Qt's decoder gives them back unchanged (it replaces what is not).
    const bool valid = isValidUtf8(bytes);
    const QByteArray qtBytes(bytes.data(), static_cast<qsizetype>(bytes.size()));
    require(valid == (QString::fromUtf8(qtBytes).toUtf8() == qtBytes));

    // The input as UTF-16 code units: converted exactly when every surrogate is paired, to Qt's UTF-8.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    std::string converted;
    const bool ok = utf16ToUtf8(units, converted);
    require(ok == !hasUnpairedSurrogate(units));
    if (ok) {
        const QByteArray qtUtf8 =
            QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()))
                .toUtf8();
        require(converted == qtUtf8.toStdString() && isValidUtf8(converted));
    }

    // As an argument list: the program path goes, every argument keeps its place.
    std::vector<std::u16string> argv{u"merova.exe", units, units.substr(0, units.size() / 2)};
    const auto arguments = engineArgumentsFromUtf16(argv);
    require(arguments.size() == 2 && arguments[0] == (ok ? converted : std::string()));
    const char* raw[] = {"merova", bytes.c_str(), nullptr};
    const auto fromArgv = engineArgumentsFromArgv(3, raw);
    const std::string upToNul(bytes.c_str());
    require(fromArgv.size() == 2 && fromArgv[0] == (isValidUtf8(upToNul) ? upToNul : std::string()) &&
            fromArgv[1].empty());
    return 0;
}
