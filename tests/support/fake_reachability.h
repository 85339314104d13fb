#pragma once

#include "engine/network_reachability.h"

namespace merova::test {

// The reachability plug-in with the answer a test sets.
class FakeReachability final : public NetworkReachability {
public:
    explicit FakeReachability(bool reachable = true) : reachable(reachable) {}
    bool isReachable() const override { return reachable; }

    bool reachable;
};

} // namespace merova::test
