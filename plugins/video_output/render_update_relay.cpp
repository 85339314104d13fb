/*
 * Carries libmpv's update callback over to the receiver's thread through Qt's event queue, with
 * m_queued marking a call already on its way.
 */
#include "plugins/video_output/render_update_relay.h"

#include <QMetaObject>

#include <utility>

namespace merova {

RenderUpdateRelay::RenderUpdateRelay(QObject* receiver, std::function<void()> onUpdate)
    : m_receiver(receiver), m_onUpdate(std::move(onUpdate)) {}

void RenderUpdateRelay::listenTo(const MpvRenderContext& context) {
    context.setUpdateCallback(&RenderUpdateRelay::notify, this);
}

void RenderUpdateRelay::notify(void* relay) {
    auto* self = static_cast<RenderUpdateRelay*>(relay);
    // exchange() returns the old value, so only the callback that turns false into true posts a
    // call.
    if (self->m_queued.exchange(true))
        return;
    QMetaObject::invokeMethod(
        self->m_receiver,
        [self] {
            // Cleared before the handler runs, so an update arriving during it queues another call
            // instead of being lost.
            self->m_queued = false;
            self->m_onUpdate();
        },
        Qt::QueuedConnection);
}

} // namespace merova
