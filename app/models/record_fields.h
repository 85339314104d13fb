#pragma once

// The one reader and writer of the service's records. A record lists its fields once, in wire order,
// as a tuple of descriptors (JSON key + pointer to member); the member's type decides how the value is
// read and written:
//   std::optional<QString>        text     JSON string
//   std::optional<qint64>         integer  JSON integer (no fraction, no exponent) within int64
//   std::optional<bool>           boolean  JSON true/false
//   std::optional<double>         real     any JSON number
//   std::optional<R>              record   JSON object, read with R's own table
//   std::optional<QVector<R>>     list     JSON array of objects, each read with R's own table
// and alwaysNull(key) names a key that must be null or missing and is always written as null.
// A missing key or null gives an absent field; any other type mismatch makes the whole record
// unreadable. Keys the table does not name are ignored. When a key repeats, its last value counts.
//
// A record is read either from a parsed document (fromJson) or straight from the bytes (fromBytes);
// both give the same record, or both none.

#include <QByteArrayView>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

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

// --- reading from the bytes ---------------------------------------------------------------------
//
// The parser reports the document as events; the records are filled as the events come, with no
// document built in between, and values under keys a table does not name are passed over unread.

// A scalar as the parser reports it; the text lives only as long as the event.
using Scalar = std::variant<bool, Json::number_integer_t, Json::number_unsigned_t, Json::number_float_t,
                            std::string_view>;

inline bool readScalar(const Scalar& value, QString& out) {
    const auto* text = std::get_if<std::string_view>(&value);
    if (!text)
        return false;
    out = QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()));
    return true;
}

inline bool readScalar(const Scalar& value, qint64& out) {
    if (const auto* number = std::get_if<Json::number_integer_t>(&value)) {
        out = *number;
        return true;
    }
    const auto* number = std::get_if<Json::number_unsigned_t>(&value);
    if (!number || *number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
        return false;
    out = static_cast<qint64>(*number);
    return true;
}

inline bool readScalar(const Scalar& value, bool& out) {
    const auto* flag = std::get_if<bool>(&value);
    if (!flag)
        return false;
    out = *flag;
    return true;
}

inline bool readScalar(const Scalar& value, double& out) {
    if (const auto* number = std::get_if<Json::number_integer_t>(&value))
        out = static_cast<double>(*number);
    else if (const auto* number = std::get_if<Json::number_unsigned_t>(&value))
        out = static_cast<double>(*number);
    else if (const auto* number = std::get_if<Json::number_float_t>(&value))
        out = *number;
    else
        return false;
    return true;
}

// Records and lists take no scalar.
template <class Member> bool readScalar(const Scalar&, Member&) {
    return false;
}

// One record type's table, with the record's type hidden, so that the decoder keeps records of every
// type in one stack. Members are numbered in table order.
class ObjectReader {
public:
    // Where a record or list value goes, and the reader of its records; no reader when the member
    // takes no such value.
    struct Nested {
        const ObjectReader* reader = nullptr;
        void* target = nullptr;
    };

    // The member the key names, or -1. Keys mostly come in table order, so the search starts after
    // the member read last.
    virtual int member(std::string_view key, int after) const = 0;
    // Forgets what an earlier occurrence of the member's key gave.
    virtual void clear(void* record, int member) const = 0;
    // False when the member does not take the value.
    virtual bool read(void* record, int member, const Scalar& value) const = 0;
    // An object value (list false) or an array value (list true) starts for the member.
    virtual Nested start(void* record, int member, bool list) const = 0;
    // Appends an empty record to a list of records of this type and gives it.
    virtual void* append(void* list) const = 0;

protected:
    ~ObjectReader() = default;
};

// A decoder frame keeps one bit per member.
inline constexpr std::size_t maxMembers = 32;

// The reader of each record type, defined by MEROVA_DEFINE_RECORD_IO.
template <class R> const ObjectReader& recordReader();

// Fills record from bytes holding one JSON object; false when the bytes are not JSON, not an object,
// or the record is unreadable.
bool decodeRecord(QByteArrayView bytes, const ObjectReader& reader, void* record);

template <class Record, class Owner, class Member>
void clearMember(Record& record, const Field<Owner, Member>& field) {
    (record.*field.member).reset();
}

template <class Record> void clearMember(Record&, const NullField&) {}

template <class Record, class Owner, class Member>
bool readMember(const Scalar& value, Record& record, const Field<Owner, Member>& field) {
    return readScalar(value, (record.*field.member).emplace());
}

// Only null, which the decoder takes without asking.
template <class Record> bool readMember(const Scalar&, Record&, const NullField&) {
    return false;
}

template <class Member> ObjectReader::Nested nestedRecord(std::optional<Member>& member) {
    if constexpr (ReadableRecord<Member>)
        return {&recordReader<Member>(), &member.emplace()};
    else
        return {};
}

template <class Member> ObjectReader::Nested nestedList(std::optional<Member>&) {
    return {};
}

template <ReadableRecord R> ObjectReader::Nested nestedList(std::optional<QVector<R>>& member) {
    return {&recordReader<R>(), &member.emplace()};
}

template <class Record, class Owner, class Member>
ObjectReader::Nested startMember(Record& record, const Field<Owner, Member>& field, bool list) {
    auto& member = record.*field.member;
    return list ? nestedList(member) : nestedRecord(member);
}

template <class Record> ObjectReader::Nested startMember(Record&, const NullField&, bool) {
    return {};
}

template <class Record, class... Fields> class TableReader final : public ObjectReader {
public:
    static_assert(sizeof...(Fields) <= maxMembers);

    constexpr explicit TableReader(const std::tuple<Fields...>& fields)
        : m_fields(fields),
          m_keys(
              std::apply([](const auto&... each) { return Keys{std::string_view(each.key)...}; }, fields)) {}

    int member(std::string_view key, int after) const override {
        constexpr int count = sizeof...(Fields);
        for (int step = 1; step <= count; ++step) {
            const int index = (after + step) % count;
            if (m_keys[static_cast<std::size_t>(index)] == key)
                return index;
        }
        return -1;
    }

    void clear(void* record, int member) const override {
        visit<bool>(member, [&](const auto& field) {
            clearMember(*static_cast<Record*>(record), field);
            return true;
        });
    }

    bool read(void* record, int member, const Scalar& value) const override {
        return visit<bool>(member, [&](const auto& field) {
            return readMember(value, *static_cast<Record*>(record), field);
        });
    }

    Nested start(void* record, int member, bool list) const override {
        return visit<Nested>(member, [&](const auto& field) {
            return startMember(*static_cast<Record*>(record), field, list);
        });
    }

    void* append(void* list) const override { return &static_cast<QVector<Record>*>(list)->emplaceBack(); }

private:
    using Keys = std::array<std::string_view, sizeof...(Fields)>;

    // Calls fn with the descriptor of member index.
    template <class Result, class Fn> Result visit(int index, Fn&& fn) const {
        Result result{};
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((index == static_cast<int>(I) && (result = fn(std::get<I>(m_fields)), true)) || ...);
        }
        (std::index_sequence_for<Fields...>{});
        return result;
    }

    const std::tuple<Fields...>& m_fields;
    Keys m_keys;
};

template <class Record, class... Fields>
constexpr TableReader<Record, Fields...> tableReader(const std::tuple<Fields...>& fields) {
    return TableReader<Record, Fields...>(fields);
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

// Defines Type::fromJson and Type::toJson from a field table, and the reader of Type's records.
#define MEROVA_DEFINE_RECORD_IO(Type, table)                                                                 \
    template <> const ::merova::records::ObjectReader& ::merova::records::recordReader<Type>() {             \
        static constexpr auto reader = ::merova::records::tableReader<Type>(table);                          \
        return reader;                                                                                       \
    }                                                                                                        \
    std::optional<Type> Type::fromJson(const ::merova::records::Json& json) {                                \
        return ::merova::records::readRecord<Type>(json, table);                                             \
    }                                                                                                        \
    ::merova::records::OrderedJson Type::toJson() const {                                                    \
        return ::merova::records::writeRecord(*this, table);                                                 \
    }

// For an answer of the service, the record as a whole: also Type::fromBytes, which reads the answer's
// body as received.
#define MEROVA_DEFINE_ANSWER_IO(Type, table)                                                                 \
    MEROVA_DEFINE_RECORD_IO(Type, table)                                                                     \
    std::optional<Type> Type::fromBytes(QByteArrayView bytes) {                                              \
        Type record{};                                                                                       \
        if (!::merova::records::decodeRecord(bytes, ::merova::records::recordReader<Type>(), &record))       \
            return std::nullopt;                                                                             \
        return record;                                                                                       \
    }
