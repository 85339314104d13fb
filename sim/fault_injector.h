#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>

namespace merova::sim {

// What a fault does to an answer. Latency delays it; DropMid cuts it short; the other kinds replace it.
struct Fault {
    enum class Kind { Latency, Status, Malformed, Drop, DropMid };
    enum class Shape { Array, String, Empty, WrongTypes };

    Kind kind = Kind::Latency;
    std::chrono::milliseconds latency{0};
    int status = 0;
    Shape shape = Shape::Array;

    // "latency:MS", "status:CODE", "malformed:array|string|empty|types", "drop", "drop-mid".
    static std::optional<Fault> parse(const QString& text);
    QString toString() const;
};

// The faults in force, per route: at most one latency and one answer-replacing fault each. The
// route "*" covers every route without faults of its own. Routes are the names of the client's
// operations (login, getStreams, ...), "hls" for the playlists and "clipFile" for the clips' MP4 files.
class FaultInjector final {
public:
    struct Plan {
        std::chrono::milliseconds latency{0};
        std::optional<Fault> answer;
    };

    // "ROUTE=KIND[:ARG]".
    bool add(const QString& rule);
    void add(const QString& route, const Fault& fault);
    void clear(const QString& route);
    void clearAll();
    Plan planFor(const QString& route) const;
    nlohmann::json describe() const;

private:
    mutable std::mutex m_mutex;
    std::map<QString, Plan> m_plans;
};

// The body of a malformed answer in the given shape. WrongTypes keeps the answer's keys and turns
// every text into a number and every number or boolean into a text.
std::string malformedBody(Fault::Shape shape, const std::string& realBody);

// Every route name a fault may name.
const QStringList& faultRoutes();

} // namespace merova::sim
