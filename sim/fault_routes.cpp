/*
 * Applies the configured faults around other handlers and serves the admin endpoint that changes
 * them. Each wrapped handler asks the shared injector for its route's plan at every request, so a
 * change made through the endpoint takes effect without registering anything again. Delay comes
 * first; then a drop or status fault answers alone, while the remaining kinds let the handler run
 * and spoil its answer afterwards.
 */
#include "sim/fault_routes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <thread>

namespace merova::sim {
namespace {

// Sends the first half of the answer's body after its full Content-Length, then closes the
// connection: a transfer that breaks off in the middle.
void dropHalfway(httplib::Response& response) {
    // A plain body is first turned into a provider, so that the cut below has only one case to
    // deal with.
    if (!response.content_provider_) {
        if (response.body.empty())
            return;
        // Shared ownership, because the provider is called after this function has returned and
        // std::function needs a copyable capture.
        auto body = std::make_shared<std::string>(std::move(response.body));
        response.body.clear();
        const std::string type = response.get_header_value("Content-Type");
        // set_content_provider adds its own Content-Type, and httplib's headers can hold
        // duplicates, so the old one has to go first.
        response.headers.erase("Content-Type");
        response.set_content_provider(
            body->size(), type, [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                return sink.write(body->data() + offset, length);
            });
    }
    // httplib keeps the provider in a member it leaves public; wrapping it is the one way to cut a
    // body that a handler streams.
    const std::size_t half = response.content_length_ / 2;
    // content_length_ stays at the full size, which is what the client is promised. For 200 bytes
    // half is 100: a call at offset 80 for 64 bytes is trimmed to 20, and the next, at 100,
    // returns false, which makes httplib give up the connection.
    response.content_provider_ = [inner = response.content_provider_,
                                  half](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        if (offset >= half)
            return false;
        return inner(offset, std::min(length, half - offset), sink);
    };
}

} // namespace

FaultRoutes::FaultRoutes(const QStringList& rules) {
    for (const auto& rule : rules)
        m_faults.add(rule);
}

Handler FaultRoutes::hooked(const QString& route, Handler handler) {
    // The lambda keeps this, so the FaultRoutes object must outlive the server that holds the
    // handler.
    return [this, route, handler = std::move(handler)](const httplib::Request& request,
                                                       httplib::Response& response) {
        const auto plan = m_faults.planFor(route);
        // Blocks the server thread that handles this request; the plan is a copy, so the injector
        // stays unlocked meanwhile.
        if (plan.latency.count() > 0)
            std::this_thread::sleep_for(plan.latency);
        if (plan.answer && plan.answer->kind == Fault::Kind::Drop) {
            // Headers go out, then the connection closes before the promised body.
            response.set_content_provider(64, "application/json",
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (plan.answer && plan.answer->kind == Fault::Kind::Status) {
            sendError(response, plan.answer->status, Text::BadRequest, languageOf(request));
            return;
        }
        // From here on the handler has really run: whatever it changed stays changed, even though
        // the client gets a broken answer.
        handler(request, response);
        // Error answers go out whole. A status the handler left unset is -1 in httplib and passes
        // this test.
        if (plan.answer && plan.answer->kind == Fault::Kind::DropMid && response.status < 300) {
            dropHalfway(response);
            return;
        }
        if (plan.answer && plan.answer->kind == Fault::Kind::Malformed)
            response.set_content(malformedBody(plan.answer->shape, response.body), kJsonContentType);
    };
}

void FaultRoutes::registerOn(httplib::Server& server) {
    const Handler handler = [this](const httplib::Request& request, httplib::Response& response) {
        answer(request, response);
    };
    server.Get("/admin/faults", handler);
    server.Post("/admin/faults", handler);
    // The group is optional: "/admin/faults/login" captures "login", while "/admin/faults" leaves
    // it unmatched and so clears everything.
    server.Delete("/admin/faults(?:/([^/]+))?", handler);
}

void FaultRoutes::answer(const httplib::Request& request, httplib::Response& response) {
    if (request.remote_addr != "127.0.0.1") {
        response.status = 403;
        return;
    }
    // addRules runs for POST alone, thanks to the short circuit.
    if (request.method == "POST" && !addRules(request.body)) {
        response.status = 400;
        response.set_content(
            R"({"error":"expected {\"route\": R, \"fault\": \"KIND[:ARG]\"} or an array of them"})",
            "application/json");
        return;
    }
    if (request.method == "DELETE") {
        if (request.matches.size() > 1 && request.matches[1].matched)
            m_faults.clear(pathArgument(request));
        else
            m_faults.clearAll();
    }
    // All three methods end here, so a change is answered with the list now in force.
    response.set_content(m_faults.describe().dump(), "application/json");
}

bool FaultRoutes::addRules(const std::string& body) {
    auto json = nlohmann::json::parse(body, nullptr, false);
    // A single rule is wrapped in an array; a failed parse is neither object nor array and is
    // refused below.
    if (json.is_object())
        json = nlohmann::json::array({json});
    const bool valid =
        json.is_array() && std::all_of(json.begin(), json.end(), [](const nlohmann::json& rule) {
            // is_object must come first, since value() throws on other types; a missing key yields
            // null, which is no string.
            return rule.is_object() && rule.value("route", nlohmann::json()).is_string() &&
                   rule.value("fault", nlohmann::json()).is_string();
        });
    if (!valid)
        return false;
    QStringList rules;
    for (const auto& rule : json)
        rules.append(QString::fromStdString(rule["route"].get<std::string>() + "=" +
                                            rule["fault"].get<std::string>()));
    // All or nothing: the rules are tried on a scratch injector before any is put in force.
    FaultInjector check;
    // all_of holds for an empty list, so an empty array needs its own test to be refused.
    if (rules.isEmpty() ||
        !std::all_of(rules.begin(), rules.end(), [&](const QString& rule) { return check.add(rule); }))
        return false;
    for (const auto& rule : rules)
        m_faults.add(rule);
    return true;
}

} // namespace merova::sim
