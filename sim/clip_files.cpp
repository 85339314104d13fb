#include "sim/clip_files.h"

#include "sim/segment_cache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace merova::sim {
namespace {

// The concat demuxer's list quotes each name; a quote inside one is closed, escaped and reopened.
QString concatList(const QStringList& files) {
    QString list;
    for (QString file : files)
        list += QStringLiteral("file '%1'\n").arg(file.replace(QLatin1Char('\''), QStringLiteral("'\\''")));
    return list;
}

QString keyOf(const QString& content) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Bumped whenever the ffmpeg command below changes the bytes it makes.
    hash.addData(QByteArrayView("clip-mp4-v2\n"));
    hash.addData(content.toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(24));
}

} // namespace

ClipFiles::ClipFiles(QString cacheRoot, QString ffmpeg)
    : m_root(std::move(cacheRoot)), m_ffmpeg(std::move(ffmpeg)) {}

QString ClipFiles::folder() const {
    return QDir(m_root).filePath(QStringLiteral("clips"));
}

int ClipFiles::cutCount() const {
    std::lock_guard lock(m_mutex);
    return m_cut;
}

std::optional<ClipFiles::File> ClipFiles::fileOf(const QString& content, int count, const Segment& segment,
                                                 QString* error) {
    if (count <= 0) {
        *error = QStringLiteral("the clip has no recorded segments");
        return std::nullopt;
    }
    const QString key = keyOf(content);
    const QString target = QDir(folder()).filePath(key + QStringLiteral(".mp4"));
    std::lock_guard lock(m_mutex);
    if (!QFileInfo(target).isFile() && !cut(count, segment, target, error))
        return std::nullopt;
    return File{target, key};
}

bool ClipFiles::cut(int count, const Segment& segment, const QString& target, QString* error) {
    if (!QDir().mkpath(folder())) {
        *error = QStringLiteral("cannot create %1").arg(folder());
        return false;
    }
    const QString stem = QStringLiteral("%1.tmp-%2-%3")
                             .arg(target)
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate());
    // The segments go to files one at a time: a long clip is far too big to hold in memory.
    QTemporaryDir parts(stem + QStringLiteral("-parts"));
    QStringList files;
    for (int n = 0; n < count; ++n) {
        const auto bytes = segment(n, error);
        if (!bytes)
            return false;
        files.append(QDir(parts.path()).filePath(QStringLiteral("%1.ts").arg(n)));
        QFile file(files.back());
        if (!parts.isValid() || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()) {
            *error = QStringLiteral("cannot write %1").arg(files.back());
            return false;
        }
    }
    const QString listFile = stem + QStringLiteral(".txt");
    const QString temp = stem + QStringLiteral(".mp4");
    QFile list(listFile);
    if (!list.open(QIODevice::WriteOnly) || list.write(concatList(files).toUtf8()) < 0) {
        *error = QStringLiteral("cannot write %1").arg(listFile);
        return false;
    }
    list.close();
    const QStringList arguments = {
        QStringLiteral("-f"), QStringLiteral("concat"), QStringLiteral("-safe"), QStringLiteral("0"),
        QStringLiteral("-i"), listFile, QStringLiteral("-c"), QStringLiteral("copy"),
        // The index first, so that a player can start before the end arrives.
        QStringLiteral("-movflags"), QStringLiteral("+faststart"),
        // No creation time or encoder version: the same segments give the same bytes.
        QStringLiteral("-map_metadata"), QStringLiteral("-1"), QStringLiteral("-fflags"),
        QStringLiteral("+bitexact"), QStringLiteral("-f"), QStringLiteral("mp4"), temp};
    const bool made = runFfmpeg(m_ffmpeg, arguments, folder(), error);
    QFile::remove(listFile);
    if (!made) {
        QFile::remove(temp);
        return false;
    }
    // Another service may have cut the same clip meanwhile; its file has the same bytes.
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        if (!QFileInfo(target).isFile()) {
            *error = QStringLiteral("cannot move %1 to %2").arg(temp, target);
            return false;
        }
        return true;
    }
    ++m_cut;
    return true;
}

} // namespace merova::sim
