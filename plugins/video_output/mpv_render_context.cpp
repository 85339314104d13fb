/*
 * Owns an mpv render context and calls it through a table of mpv functions. create() makes it, a
 * move hands it over and leaves the source empty, and reset() detaches the callback and frees it.
 * The other members pass the held context straight to mpv, so call them only on an object that
 * holds one.
 */
#include "plugins/video_output/mpv_render_context.h"

#include <QLoggingCategory>

#include <utility>

namespace merova {

namespace {
Q_LOGGING_CATEGORY(lcVideo, "merova.video", QtWarningMsg)
} // namespace

// The source's context becomes null, so only the new owner frees it.
MpvRenderContext::MpvRenderContext(MpvRenderContext&& other) noexcept
    : m_context(std::exchange(other.m_context, nullptr)), m_api(other.m_api) {}

MpvRenderContext& MpvRenderContext::operator=(MpvRenderContext&& other) noexcept {
    // Without this test, moving an object onto itself would free its context.
    if (this != &other) {
        // Must come before m_api is replaced, as the old context is freed through the table it
        // came with.
        reset();
        m_context = std::exchange(other.m_context, nullptr);
        m_api = other.m_api;
    }
    return *this;
}

MpvRenderContext MpvRenderContext::create(const MpvApi& api, mpv_handle* core, mpv_render_param* params,
                                          int* error) {
    mpv_render_context* context = nullptr;
    // A null core yields an error code without calling mpv. Negative results are errors and give
    // an empty object; the caller may pass a null error pointer if it does not need the code.
    const int result = core ? api.renderContextCreate(&context, core, params) : MPV_ERROR_UNINITIALIZED;
    if (error)
        *error = result;
    return result < 0 ? MpvRenderContext() : MpvRenderContext(context, api);
}

void MpvRenderContext::reset() {
    // Nulled first, so a second reset() does nothing.
    if (auto* context = std::exchange(m_context, nullptr)) {
        // Detached before the context is freed, so mpv no longer holds the caller's data pointer.
        m_api->renderContextSetUpdateCallback(context, nullptr, nullptr);
        m_api->renderContextFree(context);
    }
}

void MpvRenderContext::setUpdateCallback(mpv_render_update_fn callback, void* data) const {
    m_api->renderContextSetUpdateCallback(m_context, callback, data);
}

std::uint64_t MpvRenderContext::update() const {
    return m_api->renderContextUpdate(m_context);
}

int MpvRenderContext::render(mpv_render_param* params) const {
    return m_api->renderContextRender(m_context, params);
}

void presentFramesWhenDue(const MpvApi& api, mpv_handle* core) {
    // By default mpv wants a frame rendered slightly ahead of its display time; an offset of 0
    // drops that lead. A refusal is only logged, and the caller is not told.
    if (const int error = api.setOptionString(core, "video-timing-offset", "0"); error < 0)
        qCWarning(lcVideo) << "video-timing-offset refused:" << api.errorString(error);
}

} // namespace merova
