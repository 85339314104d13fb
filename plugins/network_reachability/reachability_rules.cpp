/*
 * Holds the rules behind the reachability answer as functions of their arguments alone, with no
 * state between calls.
 */
#include "plugins/network_reachability/reachability_rules.h"

#include <QHostAddress>

namespace merova {

bool isLoopbackHost(const QString& host) {
    // Normalises the spelling first: "[::1]" becomes "::1" and "LOCALHOST." becomes "localhost".
    QString name = host.trimmed().toLower();
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    if (name.endsWith(u'.'))
        name.chop(1);
    // The leading dot in the suffix keeps a name such as "notlocalhost" from matching.
    if (name == u"localhost" || name.endsWith(u".localhost"))
        return true;
    QHostAddress address;
    // setAddress() only parses address literals and looks nothing up, so an ordinary host name
    // ends here as false.
    return address.setAddress(name) && address.isLoopback();
}

std::optional<bool> reachableFromState(QNetworkInformation::Reachability state) {
    switch (state) {
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Local:
        return true;
    case QNetworkInformation::Reachability::Disconnected:
        return false;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return std::nullopt;
}

bool isConnectedInterface(QNetworkInterface::InterfaceFlags flags, qsizetype addressCount) {
    // Loopback is ruled out because it is normally up and has an address even on a machine without
    // a network.
    return flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
           !flags.testFlag(QNetworkInterface::IsLoopBack) && addressCount > 0;
}

} // namespace merova
