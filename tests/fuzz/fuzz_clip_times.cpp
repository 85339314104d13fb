// A listed clip's times as the service writes them, with its camera's name and file URL: the name
// the clip is offered under when saved. Lines of the input: camera, start, end, file URL.
#include "fuzz_support.h"

#include "services/clip_download.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace merova;
    const QList<QString> texts = fuzz::textsOf(data, size, 4);
    const QString name = clipSaveName(texts[0], texts[1], texts[2], texts[3]);
    // A name for a file in the chosen folder, on every system: no folder part, not hidden, nothing
    // Windows refuses, within the 255 bytes file systems allow.
    fuzz::require(!name.isEmpty() && !name.startsWith(QLatin1Char('.')) &&
                  !name.startsWith(QLatin1Char(' ')));
    for (const QChar c : name)
        fuzz::require(c.unicode() >= 0x20 && !QStringLiteral("<>:\"/\\|?*").contains(c));
    fuzz::require(name.toUtf8().size() <= 255);
    fuzz::require(name.contains(QLatin1Char('.')) && !name.endsWith(QLatin1Char('.')));
    // Readable times are in the name.
    const QDateTime start = clipTimeOf(texts[1]);
    const QDateTime end = clipTimeOf(texts[2]);
    if (start.isValid() && end.isValid())
        fuzz::require(name.contains(start.toString(QStringLiteral("ddMMyyyy_HHmm"))));
    return 0;
}
