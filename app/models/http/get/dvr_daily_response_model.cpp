/*
 * Maps one day's recording to JSON on three levels: the stretches in "ranges", the day in "model",
 * and the answer around them.
 */
#include "models/http/get/dvr_daily_response_model.h"

#include "models/envelope_fields.h"

namespace merova {

using namespace records;

namespace {

// The end of a stretch is no key of its own: from 1000 with duration 60 ends at 1060.
constexpr auto rangesFields = std::tuple{
    field("duration", &DvrDailyResponseModel::Ranges::duration),
    field("from", &DvrDailyResponseModel::Ranges::from),
};

constexpr auto modelFields = std::tuple{
    field("streamId", &DvrDailyResponseModel::Model::streamId),
    field("recordStartDate", &DvrDailyResponseModel::Model::recordStartDate),
    field("recordEndDate", &DvrDailyResponseModel::Model::recordEndDate),
    field("ranges", &DvrDailyResponseModel::Model::ranges),
};

// Binds a single object and not a list, so no paging keys follow.
constexpr auto ownFields = std::tuple{
    field("model", &DvrDailyResponseModel::model),
};

constexpr auto recordFields = std::tuple_cat(envelopeFields, ownFields);

} // namespace

MEROVA_DEFINE_RECORD_IO(DvrDailyResponseModel::Ranges, rangesFields)
MEROVA_DEFINE_RECORD_IO(DvrDailyResponseModel::Model, modelFields)
MEROVA_DEFINE_ANSWER_IO(DvrDailyResponseModel, recordFields)

} // namespace merova
