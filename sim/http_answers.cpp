/*
 * Small helpers shared by the HTTP handlers for reading a request's language and path and for
 * sending errors.
 */
#include "sim/http_answers.h"

#include "models/http/get/generic_api_response_model.h"

#include <nlohmann/json.hpp>

namespace merova::sim {

Language languageOf(const httplib::Request& request) {
    return sim::languageOf(request.get_header_value("Content-Language"));
}

QString pathArgument(const httplib::Request& request, std::size_t index) {
    // Index 0 would be the whole matched path; a group that did not take part gives empty text.
    return QString::fromStdString(request.matches[static_cast<int>(index)].str());
}

void sendError(httplib::Response& response, int status, Text text, Language language) {
    send(response, envelope<GenericApiResponseModel>(false, std::nullopt, textOf(text, language)), status);
}

} // namespace merova::sim
