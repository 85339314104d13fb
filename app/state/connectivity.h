#pragma once

#include "engine/network_reachability.h"

#include <QPointer>

namespace merova {

// Whether a network connection is there, asked of the reachability plug-in. Without a plug-in (or
// once it has gone) there is taken to be one, so a missing plug-in never blocks the service.
class Connectivity final {
public:
    explicit Connectivity(NetworkReachability* reachability = nullptr) : m_reachability(reachability) {}

    bool isPresent() const { return !m_reachability || m_reachability->isReachable(); }

private:
    QPointer<NetworkReachability> m_reachability;
};

} // namespace merova
