#pragma once

#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace merova::sim {

// The finished clips as MP4 files, as the real service offers them for download: ffmpeg joins the
// clip's recorded segments without re-encoding (-c copy) into one file in the cache folder. The
// file is named after what went into it, so every later request and every later start of the
// service reuses it, and it is written under a temporary name and renamed, so nobody ever sees half
// a file. Cuts happen on first request, one at a time; a request for another clip waits meanwhile.
class ClipFiles final {
public:
    struct File {
        QString path;
        // Names the content: equal keys, equal bytes.
        QString key;
    };

    explicit ClipFiles(QString cacheRoot, QString ffmpeg = QStringLiteral("ffmpeg"));

    // The file joining the segment files in order, cut now when it is not in the cache yet. None,
    // with the reason in *error, when there are no segments or ffmpeg fails.
    std::optional<File> fileOf(const QStringList& segmentFiles, QString* error);

    QString folder() const;
    // Files cut by this process (0 when every request was served from the cache).
    int cutCount() const;

private:
    bool cut(const QStringList& segmentFiles, const QString& target, QString* error);

    QString m_root;
    QString m_ffmpeg;
    mutable std::mutex m_mutex;
    int m_cut = 0;
};

} // namespace merova::sim
