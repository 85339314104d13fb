#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace merova::fuzz {

// Reads the input as record R; a readable record must write a document that reads back to the
// same record and writes the same bytes again.
template <class R> void checkRecord(const nlohmann::json& json) {
    const auto record = R::fromJson(json);
    if (!record)
        return;
    const auto text = record->toJson().dump();
    const auto reread = nlohmann::json::parse(text, nullptr, false);
    const auto again = R::fromJson(reread);
    if (!again || !(*again == *record) || again->toJson().dump() != text)
        std::abort();
}

template <class... Records> int checkRecords(const std::uint8_t* data, std::size_t size) {
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded())
        return 0;
    (checkRecord<Records>(json), ...);
    return 0;
}

} // namespace merova::fuzz
