#pragma once

#include "engine/video_player.h"

#include <functional>
#include <memory>

namespace merova {

// Disposes of a screen's player as a task after the current step, so that closing the screen does
// not wait for it. Its reports reach the given receiver no more. Until the task runs the
// application owns it, so that a run ending first still releases it; `first` runs just before the
// disposal.
void disposePlayerLater(std::unique_ptr<VideoPlayer> player, const QObject* receiver,
                        std::function<void()> first = {});

} // namespace merova
