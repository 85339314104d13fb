#include "widgets/thumbnail_loader.h"

#include "state/app_context.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>

#include <memory>

namespace merova {

namespace {

QImage decode(const QByteArray& bytes, QSize bound) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Just large enough to cover the bound, as a tile shows it: more pixels would never be seen.
    const QSize size = reader.size();
    const QSize covering = size.scaled(bound, Qt::KeepAspectRatioByExpanding);
    if (size.isValid() && !bound.isEmpty() && covering.width() < size.width())
        reader.setScaledSize(covering);
    return reader.read();
}

// Keeps every picture that arrives, whatever the service says about caching: a camera picture is a
// preview, and an older one on screen beats a white tile.
class ThumbnailDiskCache final : public QNetworkDiskCache {
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override {
        // The folder may have been emptied by someone meanwhile.
        if (!QDir(cacheDirectory()).exists())
            setCacheDirectory(cacheDirectory());
        QNetworkCacheMetaData kept = metaData;
        kept.setSaveToDisk(true);
        return QNetworkDiskCache::prepare(kept);
    }
};

} // namespace

ThumbnailLoader::ThumbnailLoader(const QString& diskCacheFolder, QObject* parent) : QObject(parent) {
    auto* disk = new ThumbnailDiskCache(&m_network);
    disk->setCacheDirectory(diskCacheFolder);
    disk->setMaximumCacheSize(kDiskCacheBytes);
    m_network.setCache(disk);
    m_memory.setMaxCost(kMemoryCacheKiB);
    // One decoder thread: the pictures it decodes stay in its heap for as long as they are shown,
    // and every further thread would keep a heap of its own, with that decoder's leftovers in it.
    m_decoder.setMaxThreadCount(1);
    connect(&m_network, &QNetworkAccessManager::finished, this, &ThumbnailLoader::onFinished);
}

ThumbnailLoader::~ThumbnailLoader() {
    m_decoder.clear();
}

ThumbnailLoader* ThumbnailLoader::shared() {
    auto* context = AppContext::current();
    if (!context)
        return nullptr;
    return context->ensureChild<ThumbnailLoader>([](QObject* parent) {
        const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                                   .filePath(QStringLiteral("thumbnails"));
        return new ThumbnailLoader(folder, parent);
    });
}

void ThumbnailLoader::setWanted(const QList<QUrl>& urls) {
    m_queue.clear();
    for (const auto& url : urls) {
        if (url.isValid() && !url.isEmpty() && hasWork(url))
            m_queue.append(url);
    }
    pump();
}

std::optional<QPixmap> ThumbnailLoader::pixmap(const QUrl& url) const {
    // Looking a picture up also marks it as recently used in the QCache, so pictures still being
    // drawn are evicted last.
    if (const QPixmap* found = m_memory.object(url))
        return *found;
    return std::nullopt;
}

// A picture being decoded counts as provided, which keeps a second decoding of the same disk copy
// from starting.
bool ThumbnailLoader::needsPicture(const QUrl& url) const {
    return !m_memory.contains(url) && !m_decoding.contains(url);
}

bool ThumbnailLoader::hasWork(const QUrl& url) const {
    if (m_running.contains(url) || m_failed.contains(url))
        return false;
    // A picture in memory still has work until the network has been asked once; one asked for
    // earlier has work again after the memory cache evicts it.
    return needsPicture(url) || !m_asked.contains(url);
}

void ThumbnailLoader::pump() {
    while (m_running.size() < kMaxRequests && !m_queue.isEmpty()) {
        const QUrl url = m_queue.takeFirst();
        // The state may have changed since the address was queued: if it is listed twice, the
        // first turn puts it in m_running and the second is skipped here.
        if (!hasWork(url))
            continue;
        // An evicted picture that was already asked for comes back from disk without a new
        // request; only a missing disk copy makes it ask again.
        bool ask = !m_asked.contains(url);
        if (needsPicture(url)) {
            // The copy on disk shows at once; the network's answer replaces it when it comes.
            if (const std::unique_ptr<QIODevice> kept{m_network.cache()->data(url)})
                startDecoding(url, kept->readAll());
            else
                ask = true;
        }
        if (ask)
            request(url);
    }
}

void ThumbnailLoader::request(const QUrl& url) {
    QNetworkRequest request(url);
    // The disk copy has been tried by now, so an answer from the cache would only repeat the old
    // picture.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
    request.setTransferTimeout(static_cast<int>(m_transferTimeout.count()));
    m_asked.insert(url);
    m_network.get(request);
    m_running.insert(url);
}

void ThumbnailLoader::onFinished(QNetworkReply* reply) {
    reply->deleteLater();
    // The request's address is the key used in m_running; the reply's own address can differ after
    // a redirect.
    const QUrl url = reply->request().url();
    m_running.remove(url);
    // A reply without an HTTP status reads as 0 here and so counts as failed.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        // A picture already shown from disk stays.
        if (needsPicture(url))
            m_failed.insert(url);
        pump();
        return;
    }
    startDecoding(url, reply->readAll());
    pump();
}

void ThumbnailLoader::startDecoding(const QUrl& url, QByteArray bytes) {
    const quint64 decoding = ++m_lastDecoding;
    m_decoding.insert(url, decoding);
    QPointer<ThumbnailLoader> self(this);
    m_decoder.start([self, url, decoding, bytes = std::move(bytes), bound = m_decodeBound] {
        QImage image = decode(bytes, bound);
        // Back on the user-interface thread; the loader may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, url, decoding, image = std::move(image)] {
                if (self)
                    self->onDecoded(url, decoding, image);
            },
            Qt::QueuedConnection);
    });
}

void ThumbnailLoader::onDecoded(const QUrl& url, quint64 decoding, const QImage& image) {
    // A missing entry reads as 0, which matches no decoding because the numbers start at 1.
    if (m_decoding.value(url) != decoding)
        return;
    m_decoding.remove(url);
    if (image.isNull()) {
        if (!m_memory.contains(url))
            m_failed.insert(url);
        return;
    }
    auto pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(image));
    // The cost is in KiB at 4 bytes a pixel: 1000x563 costs 2199, so about 44 such pictures fit in
    // kMemoryCacheKiB. The minimum of 1 makes tiny pictures count too.
    const qint64 cost = std::max<qint64>(1, qint64(pixmap->width()) * pixmap->height() * 4 / 1024);
    m_memory.insert(url, pixmap.release(), cost);
    emit pixmapReady(url);
}

} // namespace merova
