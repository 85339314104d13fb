#pragma once

// The one reader and writer of the service's records. A record lists its fields once, in wire order,
// as a tuple of descriptors (JSON key + pointer to member); the member's type decides how the value is
// read and written:
//   std::optional<QString>        text     JSON string
//   std::optional<qint64>         integer  JSON integer (no fraction, no exponent) within int64
//   std::optional<bool>           boolean  JSON true/false
//   std::optional<double>         real     any JSON number
//   std::optional<R>              record   JSON object, read with R::fromJson
//   std::optional<QVector<R>>     list     JSON array of objects, each read with R::fromJson
// and alwaysNull(key) names a key that must be null or missing and is always written as null.
// A missing key or null gives an absent field; any other type mismatch makes the whole record
// unreadable. Keys the table does not name are ignored.

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>

namespace merova::records {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

template <class Owner, class Member> struct Field {
    const char* key;
    std::optional<Member> Owner::*member;
};

struct NullField {
    const char* key;
};

template <class Owner, class Member>
constexpr Field<Owner, Member> field(const char* key, std::optional<Member> Owner::*member) {
    return {key, member};
}

constexpr NullField alwaysNull(const char* key) {
    return {key};
}

template <class R>
concept ReadableRecord = requires(const Json& json) {
    { R::fromJson(json) } -> std::same_as<std::optional<R>>;
};

template <class R>
concept WritableRecord = requires(const R& record) {
    { record.toJson() } -> std::same_as<OrderedJson>;
};

// --- reading -------------------------------------------------------------------------------------

inline bool readValue(const Json& value, QString& out) {
    if (!value.is_string())
        return false;
    const auto& text = value.get_ref<const Json::string_t&>();
    out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return true;
}

inline bool readValue(const Json& value, qint64& out) {
    // The parser keeps non-negative integers as unsigned; those above INT64_MAX don't fit.
    if (value.is_number_unsigned()) {
        const auto number = value.get<Json::number_unsigned_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return false;
        out = static_cast<qint64>(number);
        return true;
    }
    if (!value.is_number_integer())
        return false;
    out = value.get<Json::number_integer_t>();
    return true;
}

inline bool readValue(const Json& value, bool& out) {
    if (!value.is_boolean())
        return false;
    out = value.get<bool>();
    return true;
}

// A real accepts any JSON number: 41 is as good a latitude as 41.0.
inline bool readValue(const Json& value, double& out) {
    if (!value.is_number())
        return false;
    out = value.get<double>();
    return true;
}

template <ReadableRecord R> bool readValue(const Json& value, R& out) {
    auto record = R::fromJson(value);
    if (!record)
        return false;
    out = std::move(*record);
    return true;
}

template <ReadableRecord R> bool readValue(const Json& value, QVector<R>& out) {
    if (!value.is_array())
        return false;
    out.reserve(static_cast<qsizetype>(value.size()));
    for (const auto& element : value) {
        auto item = R::fromJson(element);
        if (!item)
            return false;
        out.append(std::move(*item));
    }
    return true;
}

template <class Record, class Owner, class Member>
bool readField(const Json& object, Record& record, const Field<Owner, Member>& field) {
    const auto it = object.find(field.key);
    if (it == object.end() || it->is_null())
        return true;
    // Read in place; a failed read discards the whole record, so a half-filled member never escapes.
    return readValue(*it, (record.*field.member).emplace());
}

template <class Record> bool readField(const Json& object, Record&, const NullField& field) {
    const auto it = object.find(field.key);
    return it == object.end() || it->is_null();
}

template <class Record, class... Fields>
std::optional<Record> readRecord(const Json& json, const std::tuple<Fields...>& fields) {
    if (!json.is_object())
        return std::nullopt;
    Record record{};
    const bool ok =
        std::apply([&](const auto&... each) { return (readField(json, record, each) && ...); }, fields);
    if (!ok)
        return std::nullopt;
    return record;
}

// --- writing -------------------------------------------------------------------------------------

inline OrderedJson writeValue(const QString& value) {
    return value.toStdString();
}
inline OrderedJson writeValue(qint64 value) {
    return static_cast<Json::number_integer_t>(value);
}
inline OrderedJson writeValue(bool value) {
    return value;
}
inline OrderedJson writeValue(double value) {
    return value;
}

template <WritableRecord R> OrderedJson writeValue(const R& record) {
    return record.toJson();
}

template <WritableRecord R> OrderedJson writeValue(const QVector<R>& items) {
    auto array = OrderedJson::array();
    array.get_ref<OrderedJson::array_t&>().reserve(static_cast<std::size_t>(items.size()));
    for (const auto& item : items)
        array.push_back(item.toJson());
    return array;
}

template <class Member>
constexpr bool isScalar = std::is_same_v<Member, QString> || std::is_same_v<Member, qint64> ||
                          std::is_same_v<Member, bool> || std::is_same_v<Member, double>;

template <class Record, class Owner, class Member>
void writeField(OrderedJson& object, const Record& record, const Field<Owner, Member>& field) {
    const auto& value = record.*field.member;
    if (value)
        object[field.key] = writeValue(*value);
    else if constexpr (isScalar<Member>)
        object[field.key] = nullptr;
    // An absent record or list is left out, key and all.
}

template <class Record> void writeField(OrderedJson& object, const Record&, const NullField& field) {
    object[field.key] = nullptr;
}

template <class Record, class... Fields>
OrderedJson writeRecord(const Record& record, const std::tuple<Fields...>& fields) {
    auto object = OrderedJson::object();
    std::apply([&](const auto&... each) { (writeField(object, record, each), ...); }, fields);
    return object;
}

} // namespace merova::records

// Defines Type::fromJson and Type::toJson from a field table.
#define MEROVA_DEFINE_RECORD_IO(Type, table)                                                                 \
    std::optional<Type> Type::fromJson(const ::merova::records::Json& json) {                                \
        return ::merova::records::readRecord<Type>(json, table);                                             \
    }                                                                                                        \
    ::merova::records::OrderedJson Type::toJson() const {                                                    \
        return ::merova::records::writeRecord(*this, table);                                                 \
    }
