#pragma once

#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace merova::fuzz {

// Reads the input as record R, from the bytes and from the parsed document: both must give the same
// record, or none. A readable record must write a document that reads back to the same record and
// writes the same bytes again.
template <class R> void checkRecord(QByteArrayView bytes, const nlohmann::json& json) {
    const auto record = R::fromJson(json);
    if (R::fromBytes(bytes) != record)
        std::abort();
    if (!record)
        return;
    const auto text = record->toJson().dump();
    const auto reread = nlohmann::json::parse(text, nullptr, false);
    const auto again = R::fromJson(reread);
    if (!again || !(*again == *record) || again->toJson().dump() != text || R::fromBytes(text) != again)
        std::abort();
}

template <class... Records> int checkRecords(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    // A document that does not parse reads as no record.
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    (checkRecord<Records>(bytes, json), ...);
    return 0;
}

} // namespace merova::fuzz
