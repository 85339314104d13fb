#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

namespace merova::sim {

// The finished clips as MP4 files, as the real service offers them for download: ffmpeg joins the
// clip's recorded segments, as they are served, without re-encoding (-c copy) into one file in the
// cache folder. The file is named after what went into it, so every later request and every later
// start of the service reuses it, and it is written under a temporary name and renamed, so nobody ever sees
// half a file. Cuts happen on first request, one at a time; a request for another clip waits meanwhile.
class ClipFiles final {
public:
    struct File {
        QString path;
        // Names the content: equal keys, equal bytes.
        QString key;
    };

    explicit ClipFiles(QString cacheRoot, QString ffmpeg = QStringLiteral("ffmpeg"));

    // The bytes of segment n of the clip; none, with the reason in *error, when it cannot be made.
    using Segment = std::function<std::optional<QByteArray>(int n, QString* error)>;

    // The file joining the `count` segments in order, cut now when it is not in the cache yet;
    // `content` names what the segments hold (equal texts, equal segments). None, with the reason
    // in *error, when there are no segments, one cannot be made or ffmpeg fails.
    std::optional<File> fileOf(const QString& content, int count, const Segment& segment, QString* error);

    QString folder() const;
    // Files cut by this process (0 when every request was served from the cache).
    int cutCount() const;

private:
    bool cut(int count, const Segment& segment, const QString& target, QString* error);

    QString m_root;
    QString m_ffmpeg;
    mutable std::mutex m_mutex;
    int m_cut = 0;
};

} // namespace merova::sim
