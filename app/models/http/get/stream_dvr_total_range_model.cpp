/*
 * Maps the recorded span to JSON, as one "model" object after the envelope keys.
 */
#include "models/http/get/stream_dvr_total_range_model.h"

#include "models/envelope_fields.h"

namespace merova {

using namespace records;

namespace {

// Both ends are given directly, with no duration: from 1000 and to 4600 span 3600 seconds.
constexpr auto modelFields = std::tuple{
    field("to", &StreamDvrTotalRangeModel::Model::to),
    field("from", &StreamDvrTotalRangeModel::Model::from),
};

constexpr auto ownFields = std::tuple{
    field("model", &StreamDvrTotalRangeModel::model),
};

constexpr auto recordFields = std::tuple_cat(envelopeFields, ownFields);

} // namespace

MEROVA_DEFINE_RECORD_IO(StreamDvrTotalRangeModel::Model, modelFields)
MEROVA_DEFINE_ANSWER_IO(StreamDvrTotalRangeModel, recordFields)

} // namespace merova
