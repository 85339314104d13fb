/*
 * Moves a decode off the calling thread: the coroutine queues a job on the pool and awaits the
 * future that the job fulfils. A missing module and an unreadable segment both give an empty
 * result and differ only in how they are logged.
 */
#include "services/frame_decoding.h"

#include "services/frame_module.h"

#include <QCoroFuture>
#include <QFuture>
#include <QLoggingCategory>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace merova {
namespace {

// Warnings show by default, so a missing module is noticed, while the debug line for one bad
// segment stays hidden.
Q_LOGGING_CATEGORY(lcPreview, "merova.preview", QtWarningMsg)

std::optional<QImage> decodeNow(const QByteArray& segment, QSize box) {
    const FrameModule::Loaded& module = FrameModule::shared().load();
    if (!module.decoder) {
        qCWarning(lcPreview).noquote() << module.failure;
        return std::nullopt;
    }
    QString failure;
    std::optional<QImage> frame = module.decoder->decode(segment, box, &failure);
    if (!frame)
        qCDebug(lcPreview).noquote() << "no preview frame:" << failure;
    return frame;
}

} // namespace

QCoro::Task<std::optional<QImage>> decodeFrameOffThread(QByteArray segment, QSize box) {
    // Shared because a QPromise cannot be copied and the job may outlast the coroutine.
    auto promise = std::make_shared<QPromise<std::optional<QImage>>>();
    QFuture<std::optional<QImage>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, segment = std::move(segment), box] {
        promise->addResult(decodeNow(segment, box));
        promise->finish();
    });
    co_return co_await future;
}

} // namespace merova
