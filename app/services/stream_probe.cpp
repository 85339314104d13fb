#include "services/stream_probe.h"

#include "services/reply_holder.h"
#include "services/service_network.h"

#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcCamera, "merova.camera", QtWarningMsg)

constexpr int kFurtherTries = 5;

// A playlist URL may carry an access key in its query or user part; neither reaches the log.
QString loggable(const QUrl& url) {
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

QNetworkRequest plainGet(const QUrl& url) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

bool isRedirect(int status) {
    return status >= 300 && status <= 399;
}

} // namespace

StreamProbe::StreamProbe(QObject* parent) : StreamProbe(kProbeRequestLimit, kProbeRetryPause, parent) {}

StreamProbe::StreamProbe(std::chrono::milliseconds requestLimit, std::chrono::milliseconds retryPause,
                         QObject* parent)
    : QObject(parent), m_requestLimit(requestLimit), m_retryPause(retryPause) {}

// The pending probes learn of the end from destroyed(), when no QPointer to this reaches it any more.
StreamProbe::~StreamProbe() = default;

QCoro::Task<std::optional<bool>> StreamProbe::streamUrlIsAvailable(QUrl url) {
    const QPointer<StreamProbe> self(this);
    qCDebug(lcCamera) << "probe" << loggable(url);

    const std::optional<int> first = co_await statusOf(url);
    if (!self || !first)
        co_return std::nullopt;
    if (*first != 200)
        co_return false;

    for (int attempt = 0; attempt < kFurtherTries; ++attempt) {
        const std::optional<int> status = co_await statusOf(url);
        if (!self)
            co_return std::nullopt;
        if (status == 200)
            co_return true;
        co_await pause();
        if (!self)
            co_return std::nullopt;
    }
    qCDebug(lcCamera) << "probe gave up" << loggable(url);
    co_return false;
}

QCoro::Task<std::optional<int>> StreamProbe::statusOf(QUrl url) {
    const ReplyHolder reply(serviceNetwork().get(plainGet(url)));
    QNetworkReply* const pending = reply.get();

    // The status is all that counts. A served playlist may be long, so its reply ends as soon as
    // the status is known; an error answer is left to end by itself (and by the limit), because
    // aborting it races with Qt's own report of that error. Redirects run on to their target.
    std::optional<int> status;
    const QMetaObject::Connection statusNoted =
        QObject::connect(pending, &QNetworkReply::metaDataChanged, pending, [pending, &status] {
            const QVariant code = pending->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (!code.isValid() || isRedirect(code.toInt()))
                return;
            status = code.toInt();
            if (*status != 200)
                return;
            // Queued: aborting emits finished at once, and the reply is still inside its own signal.
            QMetaObject::invokeMethod(
                pending,
                [pending] {
                    if (pending->isRunning())
                        pending->abort();
                },
                Qt::QueuedConnection);
        });

    // The limit covers the whole request, not only a silence between two bytes.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, pending, &QNetworkReply::abort);
    limit.start(m_requestLimit);
    QObject::connect(this, &QObject::destroyed, pending, &QNetworkReply::abort, Qt::QueuedConnection);

    co_await reply.get();
    QObject::disconnect(statusNoted);
    limit.stop();
    if (!reply.get())
        co_return std::nullopt;
    if (!status) {
        const QVariant code = reply.get()->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (code.isValid())
            status = code.toInt();
    }
    if (status)
        qCDebug(lcCamera) << "probe status" << *status;
    else
        qCDebug(lcCamera) << "probe failed" << reply.get()->error();
    co_return status;
}

QCoro::Task<void> StreamProbe::pause() {
    QTimer timer;
    timer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the pause is a lower bound.
    timer.setTimerType(Qt::PreciseTimer);
    // A probe destroyed during the pause ends it at once.
    QObject::connect(this, &QObject::destroyed, &timer, [&timer] { timer.start(0); });
    timer.start(m_retryPause);
    co_await qCoro(timer).waitForTimeout();
}

} // namespace merova
