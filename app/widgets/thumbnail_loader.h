#pragma once

#include <QCache>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QThreadPool>
#include <QUrl>

#include <chrono>
#include <optional>

class QImage;
class QNetworkReply;

namespace merova {

// Loads the camera pictures of the grid: only the ones asked for, a few requests at a time, kept in
// a bounded memory cache and in a disk cache between runs, decoded on a worker thread. A picture
// kept from an earlier run is shown at once and asked for again once per run, as cameras change
// their pictures under the same address. A picture that fails is not asked for again in this run.
class ThumbnailLoader final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRequests = 4;
    static constexpr qint64 kMemoryCacheKiB = 96 * 1024;
    static constexpr qint64 kDiskCacheBytes = 200LL * 1024 * 1024;
    // A request that moves no byte for this long fails like any other, so a silent server cannot
    // hold one of the few request slots for ever.
    static constexpr std::chrono::milliseconds kTransferTimeout{30000};

    // diskCacheFolder: where pictures stay between runs.
    ThumbnailLoader(const QString& diskCacheFolder, QObject* parent);
    // Drops the decodings not started; waits for the one under way.
    ~ThumbnailLoader() override;

    // The loader of the application context in force (disk cache in the per-user cache folder); it
    // lives as long as the context. None without a context.
    static ThumbnailLoader* shared();

    // The pictures wanted now, most urgent first; replaces the earlier wish. Requests already
    // running finish.
    void setWanted(const QList<QUrl>& urls);
    // The largest box a picture is shown to cover (device pixels): bigger pictures are decoded
    // scaled down, keeping their shape, to the smallest size that still covers it. Applies to the
    // decodings started from now on.
    void setDecodeBound(QSize bound) { m_decodeBound = bound; }
    // Applies to the requests started from now on.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }

    std::optional<QPixmap> pixmap(const QUrl& url) const;
    bool hasFailed(const QUrl& url) const { return m_failed.contains(url); }
    int runningRequests() const { return static_cast<int>(m_running.size()); }

signals:
    void pixmapReady(const QUrl& url);

private:
    void pump();
    bool needsPicture(const QUrl& url) const;
    bool hasWork(const QUrl& url) const;
    void request(const QUrl& url);
    void onFinished(QNetworkReply* reply);
    void startDecoding(const QUrl& url, QByteArray bytes);
    void onDecoded(const QUrl& url, quint64 decoding, const QImage& image);

    QNetworkAccessManager m_network;
    QList<QUrl> m_queue;
    QSet<QUrl> m_running;
    // The newest decoding of each picture; an older one that ends later is dropped.
    QHash<QUrl, quint64> m_decoding;
    quint64 m_lastDecoding = 0;
    QSet<QUrl> m_asked; // asked of the network in this run
    QSet<QUrl> m_failed;
    QCache<QUrl, QPixmap> m_memory;
    QSize m_decodeBound{1000, 563};
    std::chrono::milliseconds m_transferTimeout = kTransferTimeout;
    // Declared last: gone first, after the decoding under way (whose answer finds no loader).
    QThreadPool m_decoder;
};

} // namespace merova
