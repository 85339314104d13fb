/*
 * Answers whether the service can be reached and signals when that answer flips. A loopback host
 * counts as reachable at once; otherwise the backend's state decides, and the network interfaces
 * fill in when no backend is loaded or it cannot tell. The backend's signal, the poll timer and a
 * change of host end in reevaluate(), which compares the new answer with the last one.
 */
#include "plugins/network_reachability/qt_network_reachability.h"

#include "plugins/network_reachability/reachability_rules.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

#include <algorithm>
#include <chrono>
#include <utility>

namespace merova {

namespace {
// With polling, a change can go unnoticed for about this long.
constexpr std::chrono::seconds kInterfacePollInterval{5};

bool loadReachabilityBackend() {
    // The default backend needs NetworkManager on the system bus; asking by feature also finds
    // the others (glib, the platform's own).
    if (auto* existing = QNetworkInformation::instance())
        return existing->supports(QNetworkInformation::Feature::Reachability);
    return QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
}
} // namespace

QtNetworkReachability::QtNetworkReachability(QObject* parent) : NetworkReachability(parent) {
    // Takes the starting answer without a signal; m_backendLoaded is still false, so no backend is
    // asked.
    m_lastReachable = isReachable();
}

void QtNetworkReachability::ensureInitialized() {
    // Set before the work, so a repeated call neither connects twice nor restarts the timer.
    if (std::exchange(m_initialized, true))
        return;
    m_backendLoaded = loadReachabilityBackend();
    if (m_backendLoaded) {
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
                &QtNetworkReachability::reevaluate);
    } else {
        m_interfacePoll.setInterval(kInterfacePollInterval);
        connect(&m_interfacePoll, &QTimer::timeout, this, &QtNetworkReachability::reevaluate);
        m_interfacePoll.start();
    }
    // The backend may disagree with what the interfaces said so far, so listeners hear of a
    // difference now.
    reevaluate();
}

bool QtNetworkReachability::isReachable() const {
    if (isLoopbackHost(m_serviceHost))
        return true;
    if (m_backendLoaded) {
        // An unknown state yields no value and falls through to the interfaces.
        if (auto known = reachableFromState(QNetworkInformation::instance()->reachability()))
            return *known;
    }
    return hasConnectedInterface();
}

void QtNetworkReachability::setServiceHost(const QString& host) {
    m_serviceHost = host;
    // Moving to or from a loopback host can flip the answer without any change in the network.
    reevaluate();
}

bool QtNetworkReachability::hasConnectedInterface() const {
    const auto interfaces = QNetworkInterface::allInterfaces();
    return std::any_of(interfaces.begin(), interfaces.end(), [](const QNetworkInterface& interface) {
        return isConnectedInterface(interface.flags(), interface.addressEntries().size());
    });
}

void QtNetworkReachability::reevaluate() {
    const bool reachable = isReachable();
    if (reachable == m_lastReachable)
        return;
    // Stored before the signal, so a slot that leads back here compares with the new value.
    m_lastReachable = reachable;
    emit reachabilityChanged(reachable);
}

} // namespace merova
