/*
 * Maps the clip request's two dates to their JSON keys as unparsed text; an absent date is written
 * as null.
 */
#include "models/http/post/stream_clip_add_request_model.h"

#include "models/record_fields.h"

namespace merova {

using namespace records;

namespace {

constexpr auto ownFields = std::tuple{
    field("startDate", &StreamClipAddRequestModel::startDate),
    field("endDate", &StreamClipAddRequestModel::endDate),
};

constexpr auto recordFields = ownFields;

} // namespace

MEROVA_DEFINE_RECORD_IO(StreamClipAddRequestModel, recordFields)

} // namespace merova
