/*
 * Runs one GET as a coroutine in which an oversized body, the deadline and the loss of the
 * canceller all act the same way: they abort the reply, and the single await then resumes. The
 * checks after the await decide between an answer and nothing.
 */
#include "services/bounded_get.h"

#include "services/reply_holder.h"
#include "services/service_network.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace merova {

QCoro::Task<std::optional<HttpAnswer>> boundedGet(QUrl url, std::chrono::milliseconds limit, qint64 maxBytes,
                                                  QPointer<QObject> canceller) {
    if (!canceller)
        co_return std::nullopt;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    const ReplyHolder reply(serviceNetwork().get(request));
    QNetworkReply* const pending = reply.get();

    bool tooBig = false;
    QObject::connect(pending, &QNetworkReply::downloadProgress, pending,
                     [pending, maxBytes, &tooBig](qint64 got) {
                         // With maxBytes at 1000, 1000 bytes pass and 1001 abort. The flag goes up
                         // before abort(), which can emit finished() before it returns.
                         if (got > maxBytes && !tooBig) {
                             tooBig = true;
                             pending->abort();
                         }
                     });
    // The limit covers the whole request, not only a silence between two bytes.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, pending, &QNetworkReply::abort);
    deadline.start(limit);
    // Queued: an abort now would end the request inside whatever is destroying the canceller.
    QObject::connect(canceller.data(), &QObject::destroyed, pending, &QNetworkReply::abort,
                     Qt::QueuedConnection);

    co_await reply.get();
    deadline.stop();
    if (!reply.get() || !canceller || tooBig)
        co_return std::nullopt;
    // An error status such as 404 is still an answer and is handed back with its body. A refused
    // connection leaves no status at all, which gives nothing.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        co_return std::nullopt;
    co_return HttpAnswer{status.toInt(), reply->readAll()};
}

} // namespace merova
