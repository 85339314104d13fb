/*
 * Binds the JSON keys shared by the answers to their struct members, as tuples that the answer
 * files join with their own.
 */
#pragma once

#include "models/http/get/response_envelope.h"
#include "models/record_fields.h"

namespace merova::records {

inline constexpr auto envelopeFields = std::tuple{
    field("message", &ResponseEnvelope::message),
    field("success", &ResponseEnvelope::success),
    field("errorMessage", &ResponseEnvelope::errorMessage),
};

// A record that joins this tuple must derive from ListPaging.
inline constexpr auto pagingFields = std::tuple{
    field("pageSize", &ListPaging::pageSize),
    field("pageNumber", &ListPaging::pageNumber),
    field("itemsCount", &ListPaging::itemsCount),
    field("pageCount", &ListPaging::pageCount),
};

} // namespace merova::records
