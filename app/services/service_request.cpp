#include "services/service_request.h"

#include "helpers/secure_storage_helper.h"
#include "utilities/app_constants.h"

#include <QCoroNetworkReply>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcApi, "merova.api")

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

QByteArray encodedQuery(const QList<std::pair<QString, QString>>& items) {
    QByteArray query;
    for (const auto& [key, value] : items) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return query;
}

QUrl requestUrl(const ServiceRequest& request) {
    QString url = AppConstants::baseUrl + request.path;
    if (request.streamId)
        url += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(*request.streamId));
    QUrl result(url);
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

    // A manager of its own per operation: no cookie, connection or cache outlives the operation.
    // It is released with deleteLater because the reply's signal resumes this coroutine.
    const std::unique_ptr<QNetworkAccessManager, DeleteLater> manager(new QNetworkAccessManager);
    const QNetworkRequest networkRequest = merova::networkRequest(request);
    QNetworkReply* reply = request.body
                               ? manager->sendCustomRequest(networkRequest, request.verb, *request.body)
                           : request.verb == "PUT" ? manager->put(networkRequest, QByteArray())
                                                   : manager->sendCustomRequest(networkRequest, request.verb);
    co_await reply;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        qCDebug(lcApi) << request.operation << "failed:" << reply->error();
        co_return std::nullopt;
    }
    qCDebug(lcApi) << request.operation << "status" << status;
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return std::nullopt;

    co_return reply->readAll();
}

} // namespace merova
