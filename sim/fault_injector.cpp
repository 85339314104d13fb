/*
 * Reads fault rules from text, keeps those in force per route, and builds the bodies of malformed
 * answers. A rule is split at its first "=" into route and fault, and the fault at its first ":"
 * into kind and argument; it is stored only when both parts are recognised. The plans sit in one
 * map behind a mutex and are handed out as copies, so a caller can sleep or answer by one without
 * holding the lock.
 */
#include "sim/fault_injector.h"

namespace merova::sim {
namespace {

// One table serves both parsing and printing, so a shape's name cannot differ between the two.
const std::map<QString, Fault::Shape>& shapes() {
    static const std::map<QString, Fault::Shape> table = {
        {QStringLiteral("array"), Fault::Shape::Array},
        {QStringLiteral("string"), Fault::Shape::String},
        {QStringLiteral("empty"), Fault::Shape::Empty},
        {QStringLiteral("types"), Fault::Shape::WrongTypes}};
    return table;
}

// Recurses through objects and arrays on a copy, so keys and nesting survive:
// {"id":7,"tags":["a",true,null]} becomes {"id":"7","tags":[1,"true",null]}.
nlohmann::json withWrongTypes(const nlohmann::json& json) {
    if (json.is_object() || json.is_array()) {
        nlohmann::json copy = json;
        for (auto& element : copy)
            element = withWrongTypes(element);
        return copy;
    }
    if (json.is_string())
        return 1;
    if (json.is_number() || json.is_boolean())
        return json.dump();
    return json;
}

} // namespace

std::optional<Fault> Fault::parse(const QString& text) {
    const QString kind = text.section(QLatin1Char(':'), 0, 0);
    // Everything after the first colon, further colons included; empty when there is none.
    const QString argument = text.section(QLatin1Char(':'), 1);
    bool numeric = false;
    // An empty, non-numeric or overflowing argument leaves numeric false, so "latency:" and
    // "latency:1s" end in the final nullopt.
    const int number = argument.toInt(&numeric);
    Fault fault;
    if (kind == QLatin1String("latency") && numeric && number >= 0) {
        fault.kind = Kind::Latency;
        fault.latency = std::chrono::milliseconds(number);
        return fault;
    }
    if (kind == QLatin1String("status") && numeric && number >= 100 && number <= 599) {
        fault.kind = Kind::Status;
        fault.status = number;
        return fault;
    }
    if (kind == QLatin1String("malformed") && shapes().count(argument) == 1) {
        fault.kind = Kind::Malformed;
        fault.shape = shapes().at(argument);
        return fault;
    }
    if (kind == QLatin1String("drop") && argument.isEmpty()) {
        fault.kind = Kind::Drop;
        return fault;
    }
    if (kind == QLatin1String("drop-mid") && argument.isEmpty()) {
        fault.kind = Kind::DropMid;
        return fault;
    }
    return std::nullopt;
}

QString Fault::toString() const {
    switch (kind) {
    case Kind::Latency:
        return QStringLiteral("latency:%1").arg(latency.count());
    case Kind::Status:
        return QStringLiteral("status:%1").arg(status);
    case Kind::Malformed:
        // The map is keyed by name, so the way back from shape to name is a search by value.
        for (const auto& [name, value] : shapes()) {
            if (value == shape)
                return QStringLiteral("malformed:") + name;
        }
        break;
    case Kind::Drop:
        return QStringLiteral("drop");
    case Kind::DropMid:
        return QStringLiteral("drop-mid");
    }
    return QString();
}

bool FaultInjector::add(const QString& rule) {
    const QString route = rule.section(QLatin1Char('='), 0, 0);
    // Without a "=" the fault text is empty, which parse refuses.
    const auto fault = Fault::parse(rule.section(QLatin1Char('='), 1));
    if (!fault || (route != QLatin1String("*") && !faultRoutes().contains(route)))
        return false;
    add(route, *fault);
    return true;
}

// Checks neither the route nor the fault's values. It takes the lock itself, so the overload above
// must not hold it when calling: the mutex is not recursive.
void FaultInjector::add(const QString& route, const Fault& fault) {
    std::lock_guard lock(m_mutex);
    Plan& plan = m_plans[route];
    // The two slots are independent. After "latency:200", "status:503" and "drop", the plan holds
    // the 200 ms delay and the drop, which has replaced the 503.
    if (fault.kind == Fault::Kind::Latency)
        plan.latency = fault.latency;
    else
        plan.answer = fault;
}

void FaultInjector::clear(const QString& route) {
    std::lock_guard lock(m_mutex);
    // The route then falls back to the "*" plan, if there is one.
    m_plans.erase(route);
}

void FaultInjector::clearAll() {
    std::lock_guard lock(m_mutex);
    m_plans.clear();
}

FaultInjector::Plan FaultInjector::planFor(const QString& route) const {
    std::lock_guard lock(m_mutex);
    auto it = m_plans.find(route);
    // Plans are not merged: a route with only a latency of its own gets no answer fault from "*".
    if (it == m_plans.end())
        it = m_plans.find(QStringLiteral("*"));
    return it == m_plans.end() ? Plan{} : it->second;
}

nlohmann::json FaultInjector::describe() const {
    std::lock_guard lock(m_mutex);
    auto list = nlohmann::json::array();
    for (const auto& [route, plan] : m_plans) {
        // A plan can yield two entries, one per slot. The latency is wrapped in a Fault so that
        // toString writes it in the form parse reads.
        if (plan.latency.count() > 0)
            list.push_back(
                {{"route", route.toStdString()},
                 {"fault", Fault{Fault::Kind::Latency, plan.latency, 0, {}}.toString().toStdString()}});
        if (plan.answer)
            list.push_back(
                {{"route", route.toStdString()}, {"fault", plan.answer->toString().toStdString()}});
    }
    return list;
}

std::string malformedBody(Fault::Shape shape, const std::string& realBody) {
    switch (shape) {
    case Fault::Shape::Array:
        return "[]";
    case Fault::Shape::String:
        return "\"unexpected\"";
    case Fault::Shape::Empty:
        return "";
    case Fault::Shape::WrongTypes:
        // With exceptions off, a body that is not JSON parses to a discarded value instead of
        // throwing.
        return withWrongTypes(nlohmann::json::parse(realBody, nullptr, false)).dump();
    }
    return "";
}

// The names a text rule may use; "*" is not among them because add accepts it separately.
const QStringList& faultRoutes() {
    static const QStringList routes = {
        QStringLiteral("login"),
        QStringLiteral("getCategories"),
        QStringLiteral("getStreams"),
        QStringLiteral("getSingleStream"),
        QStringLiteral("getSingleStreamDvrRanges"),
        QStringLiteral("getSingleStreamDvrRecordDates"),
        QStringLiteral("getStreamMonitoringInfo"),
        QStringLiteral("getClipList"),
        QStringLiteral("addNewClip"),
        QStringLiteral("startRecording"),
        QStringLiteral("stopRecording"),
        QStringLiteral("startStreaming"),
        QStringLiteral("stopStreaming"),
        QStringLiteral("getKvkkText"),
        QStringLiteral("hls"),
        QStringLiteral("clipFile"),
    };
    return routes;
}

} // namespace merova::sim
