/*
 * Ties a one-time start-up step to the engine's first painted frame and skips a library that the
 * registrar does not hold.
 */
#include "utilities/deferred_start.h"

#include "engine/engine.h"
#include "engine/network_reachability.h"
#include "engine/video_player.h"

namespace merova {

void startAfterFirstFrame(Engine& engine) {
    // The engine is also the receiver, so the connection ends with it and the captured reference
    // is not used after that.
    QObject::connect(
        &engine, &Engine::firstFramePainted, &engine,
        [&engine] {
            if (auto* videoLibrary = engine.registrar().find<VideoPlayerLibrary>())
                videoLibrary->ensureInitialized();
            if (auto* reachability = engine.registrar().find<NetworkReachability>())
                reachability->ensureInitialized();
        },
        Qt::SingleShotConnection);
}

} // namespace merova
