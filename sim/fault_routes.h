#pragma once

#include "sim/fault_injector.h"
#include "sim/http_answers.h"

#include <httplib.h>

#include <QString>
#include <QStringList>

namespace merova::sim {

// The fault switchboard: the hook that puts the faults in force on a route's answers, and
// /admin/faults, where a test adds (POST), lists (GET) and clears (DELETE) them at run time.
class FaultRoutes final {
public:
    // Rules in the command-line form "ROUTE=KIND[:ARG]"; the options have checked them.
    explicit FaultRoutes(const QStringList& rules);

    // The handler with the faults of the route (a name of faultRoutes()) applied: latency first, then
    // a replacing fault instead of the handler, or a malformed body in place of the handler's.
    Handler hooked(const QString& route, Handler handler);

    void registerOn(httplib::Server& server);

private:
    void answer(const httplib::Request& request, httplib::Response& response);
    bool addRules(const std::string& body);

    FaultInjector m_faults;
};

} // namespace merova::sim
