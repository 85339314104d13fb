#pragma once

class QNetworkAccessManager;

namespace merova {

// The network access manager that carries the service requests of the calling thread. One per
// thread, so that requests to the service reuse their connections (and, over TLS, their sessions)
// instead of paying a new handshake each. It keeps nothing else between requests: its cookie jar
// stores nothing and it has no cache.
//
// The manager of the application's thread is a child of the application object; the manager of
// any other thread is deleted when that thread finishes.
QNetworkAccessManager& serviceNetwork();

} // namespace merova
