#pragma once

#include "plugins/video_output/mpv_render_context.h"

#include <QObject>

#include <atomic>
#include <functional>

namespace merova {

// Turns libmpv's render update callback, which runs on a libmpv thread, into one queued call on
// the receiver's thread; calls that pile up before it runs are merged. Declare it before the
// render context it serves, so the context (and with it the callback) goes first.
class RenderUpdateRelay final {
public:
    RenderUpdateRelay(QObject* receiver, std::function<void()> onUpdate);
    RenderUpdateRelay(const RenderUpdateRelay&) = delete;
    RenderUpdateRelay& operator=(const RenderUpdateRelay&) = delete;

    void listenTo(const MpvRenderContext& context);

private:
    static void notify(void* relay);

    QObject* m_receiver;
    std::function<void()> m_onUpdate;
    std::atomic_bool m_queued{false};
};

} // namespace merova
