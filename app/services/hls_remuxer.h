#pragma once

#include "remux/merova_remux.h"
#include "services/clip_download.h"

#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

namespace merova {

// The remux module's entry point behind a C++ call. Holds no module: whoever made it keeps the
// module loaded while it is used.
class HlsRemuxer final {
public:
    struct Progress {
        qint64 bytesWritten = 0;
        qint64 mediaDoneMs = 0;
        // 0 while unknown.
        qint64 mediaTotalMs = 0;
    };
    using ProgressCallback = std::function<void(const Progress&)>;
    static constexpr char kModuleName[] = "merova_remux";
    static constexpr char kEntryPoint[] = "merova_remux_hls";
    using EntryFunction = MerovaRemuxHlsFunction;

    explicit HlsRemuxer(MerovaRemuxHlsFunction entryPoint) : m_entryPoint(entryPoint) {}

    // Remuxes the playlist at the URL into one MP4 file at the target path, calling back on the
    // calling thread as it goes; a set cancel flag or a connection silent for the stall timeout ends
    // it. Blocks. Nothing when the file was written, or why not.
    std::optional<DownloadFailure> remux(const QUrl& playlist, const QString& target,
                                         std::chrono::milliseconds stallTimeout,
                                         const ProgressCallback& progressed,
                                         const std::atomic_bool& cancel) const;

private:
    MerovaRemuxHlsFunction m_entryPoint;
};

} // namespace merova
