/*
 * Runs one remux on the calling thread, copying the module's progress into the job's atomics and
 * leaving the outcome in its failure field.
 */
#include "services/hls_remux.h"

#include "services/remux_module.h"

namespace merova {

void runHlsRemux(HlsRemuxJob& job, const QUrl& url, const QString& target,
                 std::chrono::milliseconds stallTimeout) {
    const RemuxModule::Loaded& module = RemuxModule::shared().load();
    if (!module.service) {
        job.failure = DownloadFailure{DownloadFailure::Kind::Unavailable, 0, module.failure};
        return;
    }
    // Borrows the job by reference, which holds because remux() runs entirely within this call.
    const auto noteProgress = [&job](const HlsRemuxer::Progress& progress) {
        job.bytesWritten = progress.bytesWritten;
        job.mediaDoneMs = progress.mediaDoneMs;
        job.mediaTotalMs = progress.mediaTotalMs;
    };
    job.failure = module.service->remux(url, target, stallTimeout, noteProgress, job.cancel);
}

} // namespace merova
