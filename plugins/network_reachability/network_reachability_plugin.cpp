/*
 * Hands a new Qt reachability adapter to the registrar, which owns it from then on; its backend is
 * not loaded here.
 */
#include "plugins/network_reachability/qt_network_reachability.h"
#include "plugins/registration.h"

#include <memory>

namespace merova {
void registerNetworkReachabilityPlugin(PluginRegistrar& registrar) {
    registrar.registerPlugin(kNetworkReachabilityPlugin, std::make_unique<QtNetworkReachability>());
}
} // namespace merova
