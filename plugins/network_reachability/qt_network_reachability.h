#pragma once

#include "engine/network_reachability.h"

#include <QString>
#include <QTimer>

namespace merova {

// Reachability from Qt's network information backend, or from the network interfaces where no
// backend loads (then polled, as nothing reports their changes). The backend loads in
// ensureInitialized(), as it costs a system-bus round trip; until then the interfaces answer.
class QtNetworkReachability final : public NetworkReachability {
    Q_OBJECT
public:
    explicit QtNetworkReachability(QObject* parent = nullptr);

    void ensureInitialized() override;
    bool isReachable() const override;
    void setServiceHost(const QString& host) override;

private:
    bool hasConnectedInterface() const;
    void reevaluate();

    QString m_serviceHost;
    bool m_initialized = false;
    bool m_backendLoaded = false;
    bool m_lastReachable = false;
    QTimer m_interfacePoll;
};

} // namespace merova
