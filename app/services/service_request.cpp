/*
 * Turns a ServiceRequest into an HTTP exchange and gives back the raw body, or nothing on failure.
 * The coroutine first refuses an unusable stream id, then builds the URL and headers, sends
 * through the calling thread's shared manager and suspends until the reply ends. Only a status of
 * 200-299 without a network error yields a body; parsing it is left to the caller.
 */
#include "services/service_request.h"

#include "helpers/secure_storage_helper.h"
#include "services/reply_holder.h"
#include "services/service_network.h"
#include "utilities/app_constants.h"

#include <QCoroNetworkReply>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcApi, "merova.api", QtWarningMsg)

QByteArray encodedQuery(const QList<std::pair<QString, QString>>& items) {
    QByteArray query;
    for (const auto& [key, value] : items) {
        // Keys and values are encoded separately, so a '&' or '=' inside one cannot split the
        // pair: "a&b" goes out as "a%26b".
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return query;
}

QUrl requestUrl(const ServiceRequest& request) {
    QString url = AppConstants::baseUrl + request.path;
    // The id stays one path segment whatever it holds: "a/b" becomes "a%2Fb".
    if (request.streamId)
        url += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(*request.streamId));
    QUrl result(url);
    // The query is already encoded; StrictMode takes it as it is instead of repairing it.
    if (!request.query.isEmpty())
        result.setQuery(QString::fromLatin1(encodedQuery(request.query)), QUrl::StrictMode);
    return result;
}

QNetworkRequest networkRequest(const ServiceRequest& request) {
    QNetworkRequest networkRequest(requestUrl(request));
    // Qt sends raw headers in the order they were set.
    networkRequest.setRawHeader("Accept", "application/json");
    networkRequest.setRawHeader("Content-Type", "application/json");
    if (request.sendsToken) {
        const QString token = SecureStorageHelper::getValue(StoreKeys::userToken).value_or(QString());
        networkRequest.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    }
    networkRequest.setRawHeader("Content-Language", AppConstants::languageCode.toUtf8());
    // This limits silence, not the total duration: a slow reply that keeps bringing bytes is not
    // aborted.
    networkRequest.setTransferTimeout(static_cast<int>(request.transferTimeout.count()));
    // The manager has no cache; this keeps a cache set on it later from answering for the service.
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return networkRequest;
}

// A segment of "." or ".." would name another path however it is encoded.
bool isDotSegment(const QString& segment) {
    return segment == QLatin1String(".") || segment == QLatin1String("..");
}

} // namespace

QCoro::Task<std::optional<QByteArray>> sendServiceRequest(ServiceRequest request) {
    if (request.streamId && isDotSegment(*request.streamId)) {
        qCDebug(lcApi) << request.operation << "refused: invalid stream id";
        co_return std::nullopt;
    }

    // The thread's manager keeps the connection open for the next operation, and nothing else.
    QNetworkAccessManager& network = serviceNetwork();
    // The qualified name is needed because the local variable hides the function within its own
    // initializer.
    const QNetworkRequest networkRequest = merova::networkRequest(request);
    const ReplyHolder reply(
        request.body            ? network.sendCustomRequest(networkRequest, request.verb, *request.body)
        : request.verb == "PUT" ? network.put(networkRequest, QByteArray())
                                : network.sendCustomRequest(networkRequest, request.verb));
    co_await reply.get();
    // The holder's pointer is null if the manager deleted the reply during the wait.
    if (!reply.get())
        co_return std::nullopt;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without a status line the attribute is empty and reads as 0, so this is a transport failure.
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        qCDebug(lcApi) << request.operation << "failed:" << reply->error();
        co_return std::nullopt;
    }
    qCDebug(lcApi) << request.operation << "status" << status;
    // The error counts even beside a 200: a connection lost midway would otherwise pass off a
    // partial body as complete.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return std::nullopt;

    co_return reply->readAll();
}

} // namespace merova
