#pragma once

#include "plugins/video_player/mpv_library.h"
#include "plugins/video_player/video_player_export.h"

#include <mpv/client.h>

namespace merova {

// Sole owner of one mpv core: mpv_terminate_destroy runs exactly once, when the owner is reset or
// destroyed. Move-only. `api` is the library the core came from; it must outlive the owner.
class MEROVA_VIDEO_PLAYER_EXPORT MpvHandle final {
public:
    MpvHandle() = default;
    MpvHandle(mpv_handle* handle, const MpvApi& api) : m_handle(handle), m_api(&api) {}
    ~MpvHandle() { reset(); }

    MpvHandle(MpvHandle&& other) noexcept;
    MpvHandle& operator=(MpvHandle&& other) noexcept;
    MpvHandle(const MpvHandle&) = delete;
    MpvHandle& operator=(const MpvHandle&) = delete;

    mpv_handle* get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

    // Stops playback, waits for the core to shut down and releases it.
    void reset();

private:
    mpv_handle* m_handle = nullptr;
    const MpvApi* m_api = nullptr;
};

} // namespace merova
