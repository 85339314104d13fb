/*
 * Maps the camera list to JSON: a tuple for one camera, a tuple for the list under "model", and
 * the envelope and paging keys around it.
 */
#include "models/http/get/stream_list_response_model.h"

#include "models/envelope_fields.h"

namespace merova {

using namespace records;

namespace {

// The string is what stands in the JSON, the pointer only says where the value lives. A member can
// therefore be renamed freely, while a changed string no longer matches the service's key.
constexpr auto modelFields = std::tuple{
    field("id", &StreamListResponseModel::Model::id),
    field("displayName", &StreamListResponseModel::Model::displayName),
    field("streamUrl", &StreamListResponseModel::Model::streamUrl),
    field("thumbnailUrl", &StreamListResponseModel::Model::thumbnailUrl),
    field("embedUrl", &StreamListResponseModel::Model::embedUrl),
    field("recordDate", &StreamListResponseModel::Model::recordDate),
    field("updateDate", &StreamListResponseModel::Model::updateDate),
    field("type", &StreamListResponseModel::Model::type),
    field("recordUserId", &StreamListResponseModel::Model::recordUserId),
    field("updateUserId", &StreamListResponseModel::Model::updateUserId),
    field("status", &StreamListResponseModel::Model::status),
    field("hasStreamSubscription", &StreamListResponseModel::Model::hasStreamSubscription),
    field("hasRecordSubscription", &StreamListResponseModel::Model::hasRecordSubscription),
};

constexpr auto ownFields = std::tuple{
    field("model", &StreamListResponseModel::model),
};

// envelopeFields and pagingFields cover the two bases of the answer, ownFields its one member.
constexpr auto recordFields = std::tuple_cat(envelopeFields, ownFields, pagingFields);

} // namespace

MEROVA_DEFINE_RECORD_IO(StreamListResponseModel::Model, modelFields)
MEROVA_DEFINE_ANSWER_IO(StreamListResponseModel, recordFields)

} // namespace merova
