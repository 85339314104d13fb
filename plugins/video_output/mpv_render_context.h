#pragma once

#include <mpv/render.h>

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

    // Empty when libmpv refuses (for instance a second context on the same core).
    static MpvRenderContext create(mpv_handle* core, mpv_render_param* params, int* error = nullptr);

    mpv_render_context* get() const { return m_context; }
    explicit operator bool() const { return m_context != nullptr; }
    void reset();

private:
    explicit MpvRenderContext(mpv_render_context* context) : m_context(context) {}
    mpv_render_context* m_context = nullptr;
};

} // namespace merova
