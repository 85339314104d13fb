#pragma once

#include "services/app_module.h"
#include "services/hls_remuxer.h"

namespace merova {

// The remux module (merova_remux).
using RemuxModule = AppModule<HlsRemuxer>;

} // namespace merova
