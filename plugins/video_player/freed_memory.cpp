#include "plugins/video_player/freed_memory.h"

#include <QThreadPool>

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace merova {

namespace {

#if defined(__GLIBC__)
// glibc's upper bound for the one and its starting value for the other, kept for good.
constexpr int kMapOwnBlocksFrom = 32 * 1024 * 1024;
constexpr int kTrimArenaEndPast = 128 * 1024;
#endif

} // namespace

void keepLittleFreedMemory() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] {
        // Setting either bound also stops glibc from raising them.
        mallopt(M_MMAP_THRESHOLD, kMapOwnBlocksFrom);
        mallopt(M_TRIM_THRESHOLD, kTrimArenaEndPast);
    });
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    // Nothing once the pool has gone at the program's end.
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->start([] { malloc_trim(0); });
#endif
}

} // namespace merova
