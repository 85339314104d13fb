#pragma once

#include "engine/export.h"

#include <QObject>
#include <QString>

namespace merova {

inline constexpr const char* kNetworkReachabilityPlugin = "network_reachability";

class MEROVA_ENGINE_INTERFACES_EXPORT NetworkReachability : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Loads what the answers come from, when that is costly; before it, the answers may be coarser.
    // The default has nothing to load.
    virtual void ensureInitialized() {}
    // True when some network connection is present (a loopback service host counts as one).
    virtual bool isReachable() const = 0;
    // The host of the service the application talks to; when it is a loopback host, the machine
    // itself serves and isReachable() is true without any network. The default ignores it.
    virtual void setServiceHost(const QString& host) { Q_UNUSED(host) }
signals:
    void reachabilityChanged(bool reachable);
};

} // namespace merova
