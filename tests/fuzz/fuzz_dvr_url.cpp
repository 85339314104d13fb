// The DVR playlist URL made of the live URL the service sends and a start.
#include "fuzz_support.h"

#include "helpers/stream_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace merova;
    const QList<QString> texts = fuzz::textsOf(data, size, 2);
    const QString& live = texts[0];
    bool ok = false;
    const qint64 seconds = texts[1].toLongLong(&ok);
    const QString start = ok ? QString::number(seconds) : QStringLiteral("1767225600");
    const QString dvr = StreamHelper::generateDvrPlaybackUrl(live, start);
    const QString tail = QLatin1Char('-') + start + QLatin1String("-3600.m3u8");
    // Every playlist name of the live URL, and nothing else, takes the start and the hour.
    fuzz::require(dvr.count(tail) >= live.count(QLatin1String(".m3u8")));
    fuzz::require(live.contains(QLatin1String(".m3u8")) ? dvr != live : dvr == live);
    fuzz::require(QString(dvr).replace(tail, QLatin1String(".m3u8")) == live ||
                  live.contains(QLatin1Char('-') + start));
    return 0;
}
