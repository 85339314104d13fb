#pragma once

#include "services/app_module.h"
#include "services/frame_decoder.h"

namespace merova {

// The frame module (merova_preview).
using FrameModule = AppModule<FrameDecoder>;

} // namespace merova
