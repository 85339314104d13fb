#pragma once

// merova-sim for the whole-process benchmarks: started on a free loopback port, signed in as its
// demo user.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace merova::bench {

// Starts `program` on a free port of 127.0.0.1 with its cache in `cache` and the further `options`;
// gives the port once it says it listens (it may first spend minutes filling a cold cache).
std::optional<int> startSimulator(QProcess& sim, const QString& program, const QString& cache,
                                  const QStringList& options);

// The demo user's token from the service on `port`.
std::optional<std::string> signIn(int port);

} // namespace merova::bench
