/*
 * Derives recording playlist addresses from live ones: "cam.m3u8" with start "1000" becomes
 * "cam-1000-3600.m3u8".
 */
#include "helpers/stream_helper.h"

namespace merova {

QString StreamHelper::generateDvrPlaybackUrl(const QString& liveUrl, const QString& start) {
    // replace() edits in place, hence the copy.
    return QString(liveUrl).replace(QLatin1String(".m3u8"),
                                    QLatin1Char('-') + start + QLatin1String("-3600.m3u8"));
}

QString StreamHelper::dvrStartOf(const QDateTime& moment) {
    // Integer division drops the milliseconds: 1999 gives "1".
    return QString::number(moment.toMSecsSinceEpoch() / 1000);
}

} // namespace merova
