/*
 * Maps a single keyed text to JSON, as one "model" object after the envelope keys.
 */
#include "models/http/get/kvkk_response_model.h"

#include "models/envelope_fields.h"

namespace merova {

using namespace records;

namespace {

// "key" and "value" are literal key names here, not a map entry with a variable name.
constexpr auto modelFields = std::tuple{
    field("key", &KvkkResponseModel::Model::key),
    field("value", &KvkkResponseModel::Model::value),
};

constexpr auto ownFields = std::tuple{
    field("model", &KvkkResponseModel::model),
};

constexpr auto recordFields = std::tuple_cat(envelopeFields, ownFields);

} // namespace

MEROVA_DEFINE_RECORD_IO(KvkkResponseModel::Model, modelFields)
MEROVA_DEFINE_ANSWER_IO(KvkkResponseModel, recordFields)

} // namespace merova
