#pragma once

namespace merova {

class Engine;
class KeyValueStore;

// Starts what the first picture must not wait for, once the engine has painted it: saving the
// store's changes (held until then; nothing of them needs to be on disk sooner), loading the video
// library (on its own thread) and the network information backend.
void startAfterFirstFrame(Engine& engine, KeyValueStore* store);

} // namespace merova
