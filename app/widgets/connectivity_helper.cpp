#include "widgets/connectivity_helper.h"

namespace merova {

namespace {
QPointer<NetworkReachability>& currentReachability() {
    static QPointer<NetworkReachability> reachability;
    return reachability;
}
} // namespace

void ConnectivityHelper::setReachability(NetworkReachability* reachability) {
    currentReachability() = reachability;
}

NetworkReachability* ConnectivityHelper::reachability() { return currentReachability(); }

bool ConnectivityHelper::checkConnection(QWidget*) {
    auto* reachability = currentReachability().data();
    return !reachability || reachability->isReachable();
}

} // namespace merova
