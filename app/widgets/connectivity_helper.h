#pragma once

#include "engine/network_reachability.h"
#include "state/connectivity.h"

#include <QPointer>
#include <QWidget>

namespace merova {

class NetworkErrorDialog;

// Tells a screen whether a network connection is there before it calls the service; when there is
// none it opens the network dialog over the screen and answers false.
class ConnectivityHelper final {
public:
    ConnectivityHelper() = delete;

    // The reachability plug-in (set at start-up; tests set a fake). Without one, there is a network.
    static void setReachability(NetworkReachability* reachability);
    static NetworkReachability* reachability();
    // The network check that screen states are given.
    static Connectivity connectivity();

    static bool checkConnection(QWidget* context);

    // Opens the network dialog over the context's window; its button re-checks the network and
    // closes the dialog once there is one.
    static NetworkErrorDialog* openNetworkDialog(QWidget* context);
};

} // namespace merova
