#pragma once

#include "plugins/plugin_export.h"

#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QString>

#include <optional>

namespace merova {

// True for "localhost", names below ".localhost" and loopback addresses (bracketed IPv6 too).
MEROVA_PLUGIN_EXPORT bool isLoopbackHost(const QString& host);

// Any connection counts, a local-only one too; nothing when the backend cannot tell.
MEROVA_PLUGIN_EXPORT std::optional<bool> reachableFromState(QNetworkInformation::Reachability state);

// An interface carries a connection when it is up, running, not loopback and has an address.
MEROVA_PLUGIN_EXPORT bool isConnectedInterface(QNetworkInterface::InterfaceFlags flags,
                                               qsizetype addressCount);

} // namespace merova
