/*
 * Hands a player to the event loop: the receiver is disconnected at once, and the application
 * object is its parent until a queued call disposes of it and deletes it.
 */
#include "state/player_disposal.h"

#include <QCoreApplication>

namespace merova {

void disposePlayerLater(std::unique_ptr<VideoPlayer> player, const QObject* receiver,
                        std::function<void()> first) {
    player->disconnect(receiver);
    VideoPlayer* owned = player.release();
    owned->setParent(QCoreApplication::instance());
    // With the player as context, the queued call is dropped if the application deletes the player
    // first.
    QMetaObject::invokeMethod(
        owned,
        [owned, first = std::move(first)] {
            if (first)
                first();
            owned->dispose();
            delete owned;
        },
        Qt::QueuedConnection);
}

} // namespace merova
