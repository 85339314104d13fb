#include "plugins/video_player/mpv_handle.h"

#include <QThreadPool>

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace merova {

namespace {

// A player's decoder threads free their frame pools and packet buffers when it goes, and the C
// library keeps that memory in their arenas: over an hour of camera after camera and wall visits the
// resident size kept rising while the heap in use stayed flat. Handing it back takes a few
// milliseconds, off the UI thread.
void returnFreedMemory() {
#if defined(__GLIBC__)
    // Nothing once the pool has gone at the program's end.
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->start([] { malloc_trim(0); });
#endif
}

} // namespace

MpvHandle::MpvHandle(MpvHandle&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_api(other.m_api) {}

MpvHandle& MpvHandle::operator=(MpvHandle&& other) noexcept {
    if (this != &other) {
        reset();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_api = other.m_api;
    }
    return *this;
}

void MpvHandle::reset() {
    if (auto* handle = std::exchange(m_handle, nullptr)) {
        m_api->terminateDestroy(handle);
        returnFreedMemory();
    }
}

} // namespace merova
