/*
 * Moves a core between owners, leaving the source empty, so that only the last owner ends it.
 */
#include "plugins/video_player/mpv_handle.h"

#include "plugins/video_player/freed_memory.h"

#include <utility>

namespace merova {

MpvHandle::MpvHandle(MpvHandle&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_api(other.m_api) {}

MpvHandle& MpvHandle::operator=(MpvHandle&& other) noexcept {
    if (this != &other) {
        // The core held so far is shut down before the new one is taken over.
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
