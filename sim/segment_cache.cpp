/*
 * Makes and finds the loop files each picture variant is served from, by running ffmpeg on a test
 * graph with the caption burned in. prepare picks a folder for each variant whose name follows
 * from the format, the loop, the graph and the caption, reuses it when its files are all there,
 * and otherwise has generate fill a temporary folder and rename it into place. The chosen folders
 * go into m_dirs, which the lookups by variant read, so they find nothing until prepare has run.
 */
#include "sim/segment_cache.h"

#include "sim/camera_registry.h"
#include "sim/picture_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

namespace merova::sim {
namespace {

constexpr int kFfmpegTimeoutMs = 120'000;

// A long name would reach into the left half, where the client draws its live and recording
// marks; 14 characters of ordinary letters stay in the right half.
QString shortCaption(const QString& caption) {
    // A caption of 15 characters keeps its first 13 and gets the ellipsis, which makes 14; trimmed
    // drops a space left in front of it.
    constexpr qsizetype kMaxCharacters = 14;
    return caption.size() <= kMaxCharacters ? caption
                                            : caption.left(kMaxCharacters - 1).trimmed() + QChar(0x2026);
}

// Has to match the seg%d.ts pattern that generate gives ffmpeg, which counts from 0.
QString segmentName(int file) {
    return QStringLiteral("seg%1.ts").arg(file);
}

} // namespace

// Blocks until the program ends or the timeout passes. With -nostdin and -y ffmpeg does not wait
// for an answer that no one would give.
bool runFfmpeg(const QString& program, const QStringList& arguments, const QString& workDir, QString* error) {
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program,
                  QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                              QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y")} +
                      arguments);
    if (!process.waitForStarted()) {
        *error = QStringLiteral("cannot start %1: %2").arg(program, process.errorString());
        return false;
    }
    if (!process.waitForFinished(kFfmpegTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        *error = QStringLiteral("%1 did not finish in time").arg(program);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error =
            QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

SegmentCache::SegmentCache(QString root, SegmentLoop loop, PictureFormat format, QString ffmpeg)
    : m_root(std::move(root)), m_loop(loop), m_format(format), m_ffmpeg(std::move(ffmpeg)) {}

// With 640x360 at 15 frames per second and 10 segments of 6 seconds the name is
// v3-640x360-15fps-10x6s. isComplete looks only at whether files exist, so a change to the
// encoding options needs another prefix, or the old folders stay in use.
QString SegmentCache::versionDir() const {
    // Everything that changes the files is part of the folder name.
    return QDir(m_root).filePath(QStringLiteral("v3-%1x%2-%3fps-%4x%5s")
                                     .arg(m_format.width)
                                     .arg(m_format.height)
                                     .arg(m_format.rate)
                                     .arg(m_loop.count)
                                     .arg(m_loop.seconds));
}

bool SegmentCache::isComplete(const QString& dir) const {
    for (int file = 0; file < m_loop.count; ++file) {
        if (!QFileInfo(QDir(dir).filePath(segmentName(file))).isFile())
            return false;
    }
    return QFileInfo(QDir(dir).filePath(QStringLiteral("thumb.jpg"))).isFile();
}

// Stops at the first variant that fails; those before it are already in m_dirs and can be looked
// up.
bool SegmentCache::prepare(const QVector<VariantSpec>& variants, QString* error) {
    if (!QDir().mkpath(versionDir())) {
        *error = QStringLiteral("cannot create the cache folder %1").arg(versionDir());
        return false;
    }
    for (const auto& variant : variants) {
        // The hash covers the full caption, not the shortened one, and the newline keeps graph and
        // caption apart. Its low 32 bits are written as 8 hex digits with leading zeros, so 0x2a
        // gives 0000002a.
        const QString dir =
            QDir(versionDir())
                .filePath(QStringLiteral("%1-%2-%3")
                              .arg(variant.id, variant.source.name)
                              .arg(stableHash(variant.source.graph + QLatin1Char('\n') + variant.caption) &
                                       0xffffffffu,
                                   8, 16, QLatin1Char('0')));
        if (!isComplete(dir) && !generate(variant, dir, error))
            return false;
        m_dirs[variant.id] = dir;
    }
    return QFileInfo(avatarFile()).isFile() || generateAvatar(error);
}

bool SegmentCache::generate(const VariantSpec& variant, const QString& dir, QString* error) {
    // The temporary folder lies beside its target, so the rename at the end stays within one file
    // system; process id and random number keep two makers out of each other's way.
    const QString temp = QStringLiteral("%1.tmp-%2-%3")
                             .arg(dir)
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate());
    QDir(temp).removeRecursively();
    if (!QDir().mkpath(temp)) {
        *error = QStringLiteral("cannot create %1").arg(temp);
        return false;
    }
    // The caption goes through a file: a camera's name may hold anything that the filter syntax
    // treats specially. The moment's date and time are added to each segment when it is served.
    const QString caption = shortCaption(variant.caption);
    if (!writeText(QDir(temp).filePath(QStringLiteral("caption.txt")), caption, error)) {
        QDir(temp).removeRecursively();
        return false;
    }
    const PictureLayout layout(m_format);
    // The relative name works because ffmpeg runs in temp, and expansion=none prints a percent
    // sign as it is.
    const QString captionFilter =
        burnedText(layout, layout.captionBottom, QStringLiteral("textfile=caption.txt:expansion=none"));
    const int seconds = m_loop.seconds * m_loop.count;
    QStringList encode = {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          variant.source.graph, QStringLiteral("-t"),    QString::number(seconds)};
    if (!caption.isEmpty())
        encode += {QStringLiteral("-vf"), captionFilter};
    // The segment muxer cuts only at keyframes. With -g and -keyint_min both at rate * seconds, 15
    // * 6 = 90 frames for instance, and no extra keyframes at scene changes, each file starts at a
    // keyframe and lasts m_loop.seconds. Otherwise the files could differ in length and number
    // from what isComplete counts on.
    encode += {QStringLiteral("-c:v"),
               QStringLiteral("libx264"),
               QStringLiteral("-preset"),
               QStringLiteral("ultrafast"),
               QStringLiteral("-pix_fmt"),
               QStringLiteral("yuv420p"),
               QStringLiteral("-g"),
               QString::number(m_format.rate * m_loop.seconds),
               QStringLiteral("-keyint_min"),
               QString::number(m_format.rate * m_loop.seconds),
               QStringLiteral("-sc_threshold"),
               QStringLiteral("0"),
               QStringLiteral("-f"),
               QStringLiteral("segment"),
               QStringLiteral("-segment_time"),
               QString::number(m_loop.seconds),
               QStringLiteral("-segment_format"),
               QStringLiteral("mpegts"),
               QStringLiteral("seg%d.ts")};
    // A fixed JPEG quality: every block is coded on its own, so the caption changes only its corner.
    const QString scale = QStringLiteral("scale=%1:%2").arg(m_format.width / 2).arg(m_format.height / 2);
    // The caption is drawn before the picture is halved, as the layout's sizes are for the full
    // frame.
    const QStringList thumbnail = {
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), variant.source.graph,
        // Two seconds in: the first frame of some sources (life's random board) is not their picture.
        QStringLiteral("-ss"), QStringLiteral("2"), QStringLiteral("-frames:v"), QStringLiteral("1"),
        QStringLiteral("-vf"), caption.isEmpty() ? scale : captionFilter + QLatin1Char(',') + scale,
        QStringLiteral("-q:v"), QStringLiteral("3"), QStringLiteral("thumb.jpg")};
    if (!runFfmpeg(encode, temp, error) || !runFfmpeg(thumbnail, temp, error)) {
        QDir(temp).removeRecursively();
        return false;
    }
    QFile::remove(QDir(temp).filePath(QStringLiteral("caption.txt")));
    if (!QDir().rename(temp, dir)) {
        // Another service made the same folder meanwhile: use theirs.
        QDir(temp).removeRecursively();
        // A rename may also fail for other reasons, so the folder at the target counts only when
        // every file is there.
        if (!isComplete(dir)) {
            *error = QStringLiteral("cannot move %1 to %2").arg(temp, dir);
            return false;
        }
        return true;
    }
    ++m_generated;
    return true;
}

// An empty text writes 0 bytes and is no failure; only a negative result is. The file is closed on
// return, before ffmpeg opens it.
bool SegmentCache::writeText(const QString& path, const QString& text, QString* error) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

bool SegmentCache::generateAvatar(QString* error) {
    const QString temp =
        QStringLiteral("%1.tmp-%2.jpg").arg(avatarFile()).arg(QCoreApplication::applicationPid());
    const QStringList arguments = {QStringLiteral("-f"),
                                   QStringLiteral("lavfi"),
                                   QStringLiteral("-i"),
                                   QStringLiteral("color=c=0x4a82ff:s=128x128:d=1"),
                                   QStringLiteral("-frames:v"),
                                   QStringLiteral("1"),
                                   QStringLiteral("-f"),
                                   QStringLiteral("image2"),
                                   temp};
    if (!runFfmpeg(arguments, versionDir(), error))
        return false;
    // QFile::rename does not replace an existing file, so the target has to be gone first. If
    // another process puts its avatar there in between, the temporary file is dropped and theirs
    // counts.
    QFile::remove(avatarFile());
    if (!QFile::rename(temp, avatarFile()))
        QFile::remove(temp);
    return QFileInfo(avatarFile()).isFile();
}

bool SegmentCache::runFfmpeg(const QStringList& arguments, const QString& workDir, QString* error) const {
    return sim::runFfmpeg(m_ffmpeg, arguments, workDir, error);
}

// Gives the path without looking at the disk; none for an unknown variant or a number outside 0 to
// count - 1.
std::optional<QString> SegmentCache::segmentFile(const QString& variant, int file) const {
    const auto it = m_dirs.find(variant);
    if (it == m_dirs.end() || file < 0 || file >= m_loop.count)
        return std::nullopt;
    return QDir(it->second).filePath(segmentName(file));
}

std::optional<QString> SegmentCache::thumbnailFile(const QString& variant) const {
    const auto it = m_dirs.find(variant);
    if (it == m_dirs.end())
        return std::nullopt;
    return QDir(it->second).filePath(QStringLiteral("thumb.jpg"));
}

QString SegmentCache::avatarFile() const {
    return QDir(versionDir()).filePath(QStringLiteral("avatar.jpg"));
}

} // namespace merova::sim
