/*
 * Binds the shared envelope keys alone, for answers that carry no "model".
 */
#include "models/http/get/generic_api_response_model.h"

#include "models/envelope_fields.h"

namespace merova {

using namespace records;

namespace {

constexpr auto recordFields = std::tuple_cat(envelopeFields);

} // namespace

MEROVA_DEFINE_ANSWER_IO(GenericApiResponseModel, recordFields)

} // namespace merova
