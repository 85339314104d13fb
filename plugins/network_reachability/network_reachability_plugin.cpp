#include "plugins/registration.h"

namespace merova {
void registerNetworkReachabilityPlugin(PluginRegistrar&) {}
} // namespace merova
