#pragma once

#include "services/clip_download.h"

#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <optional>

namespace merova {

// What a remux shares between the worker thread that does it and the thread that watches it.
struct HlsRemuxJob {
    std::atomic_bool cancel{false};
    std::atomic<qint64> bytesWritten{0};
    std::atomic<qint64> mediaDoneMs{0};
    // 0 while unknown.
    std::atomic<qint64> mediaTotalMs{0};
    // Written by the worker before it ends; read only once it has ended.
    std::optional<DownloadFailure> failure;
};

// Reads the HLS playlist at the URL with every segment it names and writes its audio and video,
// unchanged, into one MP4 file through a QSaveFile: the file appears under the target name only
// when the whole playlist was read. Blocks; run it on a worker thread. A set cancel flag or a
// connection that stays silent for the stall timeout ends it with a failure. The work is done by the
// remux module (RemuxModule::shared()), loaded on the first call; without it the remux fails.
void runHlsRemux(HlsRemuxJob& job, const QUrl& url, const QString& target,
                 std::chrono::milliseconds stallTimeout);

} // namespace merova
