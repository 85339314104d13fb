/*
 * Maps the monitoring figures to JSON, as one "model" object after the envelope keys.
 */
#include "models/http/get/stream_monitoring_info_model.h"

#include "models/envelope_fields.h"

namespace merova {

using namespace records;

namespace {

// The unnamed namespace gives this tuple internal linkage, so other answer files can use the name
// modelFields for their own without a clash.
constexpr auto modelFields = std::tuple{
    field("name", &StreamMonitoringInfoModel::Model::name),
    field("bytesIn", &StreamMonitoringInfoModel::Model::bytesIn),
    field("bytesOut", &StreamMonitoringInfoModel::Model::bytesOut),
    field("totalConnections", &StreamMonitoringInfoModel::Model::totalConnections),
};

constexpr auto ownFields = std::tuple{
    field("model", &StreamMonitoringInfoModel::model),
};

constexpr auto recordFields = std::tuple_cat(envelopeFields, ownFields);

} // namespace

MEROVA_DEFINE_RECORD_IO(StreamMonitoringInfoModel::Model, modelFields)
MEROVA_DEFINE_ANSWER_IO(StreamMonitoringInfoModel, recordFields)

} // namespace merova
