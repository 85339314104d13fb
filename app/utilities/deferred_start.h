#pragma once

namespace merova {

class Engine;

// Starts what the first picture must not wait for, once the engine has painted it: loading the
// video library (on its own thread) and the network information backend.
void startAfterFirstFrame(Engine& engine);

} // namespace merova
