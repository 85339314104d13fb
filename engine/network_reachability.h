#pragma once

#include "engine/export.h"

#include <QObject>

namespace merova {

inline constexpr const char* kNetworkReachabilityPlugin = "network_reachability";

class MEROVA_ENGINE_EXPORT NetworkReachability : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // True when some network connection is present (a loopback service host counts as one).
    virtual bool isReachable() const = 0;
signals:
    void reachabilityChanged(bool reachable);
};

} // namespace merova
