/*
 * Joins the envelope's keys with an always-null "model" and defines the answer's JSON reading and
 * writing from that list.
 */
#include "models/http/get/add_new_clip_response_model.h"

#include "models/envelope_fields.h"

namespace merova {

using namespace records;

namespace {

constexpr auto ownFields = std::tuple{
    alwaysNull("model"),
};

constexpr auto recordFields = std::tuple_cat(envelopeFields, ownFields);

} // namespace

MEROVA_DEFINE_ANSWER_IO(AddNewClipResponseModel, recordFields)

} // namespace merova
