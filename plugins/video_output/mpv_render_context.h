#pragma once

#include "plugins/video_player/mpv_library.h"

#include <mpv/render.h>

#include <cstdint>

namespace merova {

// Sole owner of one libmpv render context: mpv_render_context_free runs exactly once. For the
// OpenGL API the owner makes the GL context current before reset() or destruction; either must
// happen before the mpv core is destroyed. Move-only.
class MpvRenderContext final {
public:
    MpvRenderContext() = default;
    ~MpvRenderContext() { reset(); }

    MpvRenderContext(MpvRenderContext&& other) noexcept;
    MpvRenderContext& operator=(MpvRenderContext&& other) noexcept;
    MpvRenderContext(const MpvRenderContext&) = delete;
    MpvRenderContext& operator=(const MpvRenderContext&) = delete;

    // Empty when libmpv refuses (for instance a second context on the same core). `api` is the
    // library `core` came from; it must outlive the context.
    static MpvRenderContext create(const MpvApi& api, mpv_handle* core, mpv_render_param* params,
                                   int* error = nullptr);

    mpv_render_context* get() const { return m_context; }
    explicit operator bool() const { return m_context != nullptr; }
    void reset();

    // The calls below need a context.
    void setUpdateCallback(mpv_render_update_fn callback, void* data) const;
    // MPV_RENDER_UPDATE_* flags.
    std::uint64_t update() const;
    int render(mpv_render_param* params) const;

private:
    MpvRenderContext(mpv_render_context* context, const MpvApi& api) : m_context(context), m_api(&api) {}
    mpv_render_context* m_context = nullptr;
    const MpvApi* m_api = nullptr;
};

// Makes the core hand each frame to the render context at its display time instead of ahead of it
// (video-timing-offset 0). Surfaces render with MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME 0, so a
// render call never sleeps on the UI thread until the frame is due; the render update callback
// then arrives when the frame should be shown, and the repaint it asks for shows it on time.
void presentFramesWhenDue(const MpvApi& api, mpv_handle* core);

} // namespace merova
