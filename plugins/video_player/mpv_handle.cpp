#include "plugins/video_player/mpv_handle.h"

#include <utility>

namespace merova {

MpvHandle& MpvHandle::operator=(MpvHandle&& other) noexcept {
    if (this != &other) {
        reset();
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

void MpvHandle::reset() {
    if (auto* handle = std::exchange(m_handle, nullptr))
        mpv_terminate_destroy(handle);
}

} // namespace merova
