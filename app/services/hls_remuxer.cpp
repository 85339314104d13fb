/*
 * Turns one C++ remux call into a call through a plain function pointer and turns its result back
 * into a C++ value. remux packs the URL, the path, the timeout and two callback functions into a
 * request. While the entry point runs, those callbacks reach the caller's cancel flag and progress
 * function through the context pointer. Once it returns, failureOf maps the outcome to a failure,
 * or to nothing on success.
 */
#include "services/hls_remuxer.h"

namespace merova {
namespace {

// What the entry point's callbacks reach through their context.
struct CallbackContext {
    // References, not copies, so a context must not be used after the remux call whose arguments
    // it refers to.
    const HlsRemuxer::ProgressCallback& progressed;
    const std::atomic_bool& cancel;
};

int cancelledThrough(void* context) {
    return static_cast<CallbackContext*>(context)->cancel ? 1 : 0;
}

void progressedThrough(void* context, const MerovaRemuxProgress* progress) {
    const auto& callbacks = *static_cast<CallbackContext*>(context);
    // Calling an empty std::function throws, so a caller without interest in progress may pass
    // one.
    if (callbacks.progressed)
        callbacks.progressed({progress->bytesWritten, progress->mediaDoneMs, progress->mediaTotalMs});
}

std::optional<DownloadFailure> failureOf(const MerovaRemuxResult& result) {
    const QString detail = QString::fromUtf8(result.detail);
    switch (result.outcome) {
    case MEROVA_REMUX_DONE:
        return std::nullopt;
    case MEROVA_REMUX_HTTP_STATUS:
        return DownloadFailure{DownloadFailure::Kind::HttpStatus, result.httpStatus, detail};
    case MEROVA_REMUX_CONNECTION_DROPPED:
        return DownloadFailure{DownloadFailure::Kind::ConnectionDropped, 0, detail};
    case MEROVA_REMUX_STALLED:
        return DownloadFailure{DownloadFailure::Kind::Stalled, 0, detail};
    case MEROVA_REMUX_DISK:
        return DownloadFailure{DownloadFailure::Kind::Disk, 0, detail};
    case MEROVA_REMUX_CANCELLED:
        return DownloadFailure{DownloadFailure::Kind::Cancelled, 0, detail};
    // An outcome not listed above still counts as a failure, never as a written file.
    default:
        return DownloadFailure{DownloadFailure::Kind::Network, 0, detail};
    }
}

} // namespace

std::optional<DownloadFailure> HlsRemuxer::remux(const QUrl& playlist, const QString& target,
                                                 std::chrono::milliseconds stallTimeout,
                                                 const ProgressCallback& progressed,
                                                 const std::atomic_bool& cancel) const {
    // Both byte arrays are named locals because the request holds bare pointers into them, which
    // must stay valid until the entry point returns.
    const QByteArray url = playlist.toString(QUrl::FullyEncoded).toUtf8();
    const QByteArray path = target.toUtf8();
    CallbackContext context{progressed, cancel};
    const MerovaRemuxRequest request{url.constData(), path.constData(),  stallTimeout.count(),
                                     &context,        &cancelledThrough, &progressedThrough};
    MerovaRemuxResult result{};
    m_entryPoint(&request, &result);
    return failureOf(result);
}

} // namespace merova
