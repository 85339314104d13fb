#include "plugins/video_output/mpv_render_context.h"

#include <utility>

namespace merova {

MpvRenderContext::MpvRenderContext(MpvRenderContext&& other) noexcept
    : m_context(std::exchange(other.m_context, nullptr)) {}

MpvRenderContext& MpvRenderContext::operator=(MpvRenderContext&& other) noexcept {
    if (this != &other) {
        reset();
        m_context = std::exchange(other.m_context, nullptr);
    }
    return *this;
}

MpvRenderContext MpvRenderContext::create(mpv_handle* core, mpv_render_param* params, int* error) {
    mpv_render_context* context = nullptr;
    const int result = core ? mpv_render_context_create(&context, core, params) : MPV_ERROR_UNINITIALIZED;
    if (error)
        *error = result;
    return result < 0 ? MpvRenderContext() : MpvRenderContext(context);
}

void MpvRenderContext::reset() {
    if (auto* context = std::exchange(m_context, nullptr)) {
        mpv_render_context_set_update_callback(context, nullptr, nullptr);
        mpv_render_context_free(context);
    }
}

} // namespace merova
