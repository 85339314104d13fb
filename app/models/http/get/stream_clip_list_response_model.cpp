/*
 * Maps the clip list to JSON, with the clips under "model" between the envelope and the paging
 * keys.
 */
#include "models/http/get/stream_clip_list_response_model.h"

#include "models/envelope_fields.h"

namespace merova {

using namespace records;

namespace {

// The dates and times bind to text members, so no time is parsed here; "status" is the one number.
constexpr auto modelFields = std::tuple{
    field("id", &StreamClipListResponseModel::Model::id),
    field("streamId", &StreamClipListResponseModel::Model::streamId),
    field("fileName", &StreamClipListResponseModel::Model::fileName),
    field("clipStartTime", &StreamClipListResponseModel::Model::clipStartTime),
    field("clipEndTime", &StreamClipListResponseModel::Model::clipEndTime),
    field("fileUrl", &StreamClipListResponseModel::Model::fileUrl),
    field("downloadUrl", &StreamClipListResponseModel::Model::downloadUrl),
    field("recordDate", &StreamClipListResponseModel::Model::recordDate),
    field("status", &StreamClipListResponseModel::Model::status),
    field("statusName", &StreamClipListResponseModel::Model::statusName),
};

constexpr auto ownFields = std::tuple{
    field("model", &StreamClipListResponseModel::model),
};

// A member added to the structs but to none of these tuples would still count in operator== while
// staying out of the JSON.
constexpr auto recordFields = std::tuple_cat(envelopeFields, ownFields, pagingFields);

} // namespace

MEROVA_DEFINE_RECORD_IO(StreamClipListResponseModel::Model, modelFields)
MEROVA_DEFINE_ANSWER_IO(StreamClipListResponseModel, recordFields)

} // namespace merova
