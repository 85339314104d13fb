#include "helpers/media_playlist.h"

#include <QDateTime>
#include <QList>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace merova {
namespace {

// A playlist longer than this is no recording's: a day of one-second segments is 86,400.
constexpr std::size_t kMaxSegments = 200000;

// The number after "#EXTINF:" up to its comma, when it is a usable length.
std::optional<double> durationOf(const QByteArray& line) {
    const QByteArray value = line.mid(int(sizeof "#EXTINF:") - 1).split(',').front().trimmed();
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0)
        return std::nullopt;
    return seconds;
}

std::optional<double> dateOf(const QByteArray& line) {
    const QString value =
        QString::fromLatin1(line.mid(int(sizeof "#EXT-X-PROGRAM-DATE-TIME:") - 1)).trimmed();
    const QDateTime date = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!date.isValid())
        return std::nullopt;
    return static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0;
}

std::optional<QUrl> mapOf(const QByteArray& line, const QUrl& base) {
    static const QRegularExpression uri(QStringLiteral("URI=\"([^\"]+)\""));
    const QRegularExpressionMatch match = uri.match(QString::fromUtf8(line));
    if (!match.hasMatch())
        return std::nullopt;
    return base.resolved(QUrl(match.captured(1)));
}

} // namespace

std::optional<MediaPlaylist> MediaPlaylist::parse(const QByteArray& text, const QUrl& base,
                                                  double askedFrom) {
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || !lines.front().trimmed().startsWith("#EXTM3U"))
        return std::nullopt;
    MediaPlaylist playlist;
    double clock = askedFrom;
    std::optional<double> length;
    std::optional<QUrl> initSection;
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("#EXTINF:")) {
            length = durationOf(line);
            if (!length)
                return std::nullopt;
        } else if (line.startsWith("#EXT-X-PROGRAM-DATE-TIME:")) {
            if (const auto date = dateOf(line))
                clock = *date;
        } else if (line.startsWith("#EXT-X-MAP:")) {
            initSection = mapOf(line, base);
        } else if (line.startsWith("#EXT-X-BYTERANGE")) {
            return std::nullopt;
        } else if (line.startsWith("#EXT-X-ENDLIST")) {
            playlist.m_ended = true;
        } else if (!line.isEmpty() && !line.startsWith('#') && length) {
            if (playlist.m_segments.size() >= kMaxSegments)
                return std::nullopt;
            playlist.m_segments.push_back(
                {base.resolved(QUrl(QString::fromUtf8(line))), clock, *length, initSection});
            clock += *std::exchange(length, std::nullopt);
        }
    }
    if (playlist.m_segments.empty())
        return std::nullopt;
    return playlist;
}

const MediaSegment* MediaPlaylist::segmentAt(double moment) const {
    for (const MediaSegment& segment : m_segments) {
        if (segment.start <= moment && moment < segment.end())
            return &segment;
    }
    return nullptr;
}

} // namespace merova
