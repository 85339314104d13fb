/*
 * Encodes a run of consecutive segments with a single ffmpeg call, burning the time into the
 * picture. encode checks the request, gathers the loop files, writes ffmpeg's input list and clock
 * text into a temporary folder, runs ffmpeg with the options from arguments and reads the numbered
 * results back. The two methods are tied by file names: list.txt, clock.txt and the piece names
 * must match on both sides. The folder vanishes when encode returns, so the results are handed
 * over as bytes.
 */
#include "sim/moment_encoder.h"

#include "sim/moment_mark.h"
#include "sim/picture_layout.h"
#include "sim/segment_cache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace merova::sim {
namespace {

// A failed write returns -1, so an empty text, which writes 0 bytes, still succeeds.
bool writeFile(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// The concat demuxer's list quotes each name; a quote inside one is closed, escaped and reopened.
QString concatList(const QStringList& files) {
    QString list;
    for (QString file : files)
        list += QStringLiteral("file '%1'\n").arg(file.replace(QLatin1Char('\''), QStringLiteral("'\\''")));
    return list;
}

QString pieceName(int number) {
    return QStringLiteral("piece%1.ts").arg(number);
}

} // namespace

MomentEncoder::MomentEncoder(SegmentLoop loop, PictureFormat format, QString ffmpeg)
    : m_loop(loop), m_format(format), m_ffmpeg(std::move(ffmpeg)) {}

// Only the first piece can be cut; the others are whole. With 2-second segments, first = {10, 21}
// and count = 3, skip is 1, duration is 3 * 2 - 1 = 5 and the boundaries are 1 and 3, giving
// pieces of 1, 2 and 2 seconds. The second setpts moves the trimmed picture back to 0; without it
// the burned clock would run ahead by skip.
QStringList MomentEncoder::arguments(SegmentPiece first, int count) const {
    const int skip = static_cast<int>(first.from - first.index * m_loop.seconds);
    const int duration = count * m_loop.seconds - skip;
    const PictureLayout layout(m_format);
    // The loop's clock starts again at 0 for every piece; the filters count from the piece's start.
    const QString filters =
        QStringLiteral("setpts=PTS-STARTPTS,trim=start=%1:duration=%2,setpts=PTS-STARTPTS,%3,%4")
            .arg(skip)
            .arg(duration)
            .arg(
                burnedText(layout, layout.clockBottom, QStringLiteral("textfile=clock.txt:expansion=normal")),
                momentMarkFilters(first.from, duration, QSizeF(m_format.width, m_format.height)));
    QStringList boundaries;
    for (int piece = 1; piece < count; ++piece)
        boundaries.append(QString::number(piece * m_loop.seconds - skip));
    // The key frame distance in frames, one segment long: 25 pictures a second and 2 seconds give
    // 50.
    const QString keyframes = QString::number(m_format.rate * m_loop.seconds);
    // The concat demuxer refuses absolute paths unless "-safe 0" is given.
    QStringList arguments = {QStringLiteral("-f"),
                             QStringLiteral("concat"),
                             QStringLiteral("-safe"),
                             QStringLiteral("0"),
                             QStringLiteral("-i"),
                             QStringLiteral("list.txt"),
                             QStringLiteral("-vf"),
                             filters,
                             QStringLiteral("-c:v"),
                             QStringLiteral("libx264"),
                             QStringLiteral("-preset"),
                             QStringLiteral("ultrafast"),
                             QStringLiteral("-pix_fmt"),
                             QStringLiteral("yuv420p"),
                             QStringLiteral("-g"),
                             keyframes,
                             QStringLiteral("-keyint_min"),
                             keyframes,
                             QStringLiteral("-sc_threshold"),
                             QStringLiteral("0")};
    // The segment muxer splits only at key frames, so each boundary is forced to be one. After a
    // cut first piece the regular distance alone would miss them: key frames at 2 and 4 seconds,
    // boundaries at 1 and 3.
    if (!boundaries.isEmpty())
        arguments += {QStringLiteral("-force_key_frames"), boundaries.join(QLatin1Char(','))};
    arguments += {QStringLiteral("-f"), QStringLiteral("segment"), QStringLiteral("-segment_format"),
                  QStringLiteral("mpegts")};
    // A single piece has no boundary, so the segment time is set longer than the whole output and
    // no split can happen.
    arguments +=
        boundaries.isEmpty()
            ? QStringList{QStringLiteral("-segment_time"), QString::number(duration + m_loop.seconds)}
            : QStringList{QStringLiteral("-segment_times"), boundaries.join(QLatin1Char(','))};
    // Timestamps start at the wall clock's place on the MPEG-TS clock, so that separately encoded
    // runs follow on from each other. The fixed six decimals matter: the default format keeps six
    // significant digits and would round 95443.717 to 95443.7. The %d counts from 0, as pieceName
    // does.
    arguments += {QStringLiteral("-initial_offset"),
                  QString::number(SegmentLoop::clockOf(first.from), 'f', 6), QStringLiteral("piece%d.ts")};
    return arguments;
}

// Returns whole results or none, but possibly fewer pieces than asked for, so callers must go by
// the size of the vector.
std::optional<std::vector<QByteArray>> MomentEncoder::encode(const LoopFile& loopFile, SegmentPiece first,
                                                             int count, QString* error) const {
    const std::int64_t start = first.index * m_loop.seconds;
    if (first.from < start || first.from >= start + m_loop.seconds || count < 1) {
        *error = QStringLiteral("no such piece: %1 from %2").arg(first.index).arg(first.from);
        return std::nullopt;
    }
    const int firstFile = m_loop.fileOf(first.index);
    // A run stops at the end of the loop. With 6 files, index 10 starts at file 4, so a count of 5
    // becomes 2, for files 4 and 5.
    count = std::min(count, m_loop.count - firstFile);
    QStringList files;
    for (int file = firstFile; file < firstFile + count; ++file) {
        const auto path = loopFile(file);
        if (!path) {
            *error = QStringLiteral("no file %1 of the loop").arg(file);
            return std::nullopt;
        }
        files.append(*path);
    }
    QTemporaryDir work;
    const QDir dir(work.path());
    // The clock text is expanded by ffmpeg for every picture: its time from the start of the
    // output plus first.from, shown as local time.
    if (!work.isValid() || !writeFile(dir.filePath(QStringLiteral("list.txt")), concatList(files)) ||
        !writeFile(dir.filePath(QStringLiteral("clock.txt")),
                   QStringLiteral("%{pts:localtime:%1}").arg(first.from))) {
        *error = QStringLiteral("cannot write the work files of a piece");
        return std::nullopt;
    }
    if (!runFfmpeg(m_ffmpeg, arguments(first, count), work.path(), error))
        return std::nullopt;
    std::vector<QByteArray> pieces;
    // Reading in order makes the number of the first missing piece equal to the count of those
    // read, which the error text reports.
    for (int number = 0; number < count; ++number) {
        QFile piece(dir.filePath(pieceName(number)));
        if (!piece.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("ffmpeg made %1 of %2 pieces").arg(number).arg(count);
            return std::nullopt;
        }
        pieces.push_back(piece.readAll());
    }
    return pieces;
}

} // namespace merova::sim
