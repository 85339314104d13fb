#pragma once

#include "sim/sim_texts.h"

#include <httplib.h>

#include <QString>

#include <cstddef>
#include <optional>

namespace merova::sim {

using Handler = httplib::Server::Handler;

inline constexpr auto kJsonContentType = "application/json; charset=utf-8";

// The language the caller asked for with "Content-Language".
Language languageOf(const httplib::Request& request);

// The text a route's pattern captured at index (1: the first group).
QString pathArgument(const httplib::Request& request, std::size_t index = 1);

// Answers with the record as its JSON text.
template <class Record> void send(httplib::Response& response, const Record& record, int status = 200) {
    response.status = status;
    response.set_content(record.toJson().dump(), kJsonContentType);
}

// An answer record with only its envelope filled.
template <class Record>
Record envelope(bool success, std::optional<QString> message, std::optional<QString> error) {
    Record record;
    record.success = success;
    record.message = std::move(message);
    record.errorMessage = std::move(error);
    return record;
}

// A failed envelope with the text in the caller's language.
void sendError(httplib::Response& response, int status, Text text, Language language);

} // namespace merova::sim
