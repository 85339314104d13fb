#include "utilities/deferred_start.h"

#include "engine/engine.h"
#include "engine/network_reachability.h"
#include "engine/video_player.h"
#include "helpers/key_value_store.h"

#include <QPointer>

namespace merova {

void startAfterFirstFrame(Engine& engine, KeyValueStore* store) {
    if (store)
        store->holdSaves();
    QObject::connect(
        &engine, &Engine::firstFramePainted, &engine,
        [&engine, heldStore = QPointer<KeyValueStore>(store)] {
            if (heldStore)
                heldStore->releaseSaves();
            if (auto* videoLibrary = engine.registrar().find<VideoPlayerLibrary>())
                videoLibrary->ensureInitialized();
            if (auto* reachability = engine.registrar().find<NetworkReachability>())
                reachability->ensureInitialized();
        },
        Qt::SingleShotConnection);
}

} // namespace merova
