/*
 * Maps the answer for a single stream to JSON. Its "model" object holds two nested records,
 * "subscriptionDetails" and "liveStream", and each has a tuple of its own. recordFields sets
 * "model" after the envelope, with no paging keys, and the macros at the end define the reading
 * and writing from these tuples.
 */
#include "models/http/get/stream_response_model.h"

#include "models/envelope_fields.h"

namespace merova {

using namespace records;

namespace {

// "streamUrl" and "categoryId" also occur in modelFields. They are separate values on separate
// levels, so a change to one binding leaves the other as it is.
constexpr auto liveStreamFields = std::tuple{
    field("streamUrl", &StreamResponseModel::LiveStream::streamUrl),
    field("streamDvrUrl", &StreamResponseModel::LiveStream::streamDvrUrl),
    field("thumbnailUrl", &StreamResponseModel::LiveStream::thumbnailUrl),
    field("displayName", &StreamResponseModel::LiveStream::displayName),
    field("videoCodec", &StreamResponseModel::LiveStream::videoCodec),
    field("audioCodec", &StreamResponseModel::LiveStream::audioCodec),
    field("status", &StreamResponseModel::LiveStream::status),
    field("streamStatus", &StreamResponseModel::LiveStream::streamStatus),
    field("isRecording", &StreamResponseModel::LiveStream::isRecording),
    field("categoryId", &StreamResponseModel::LiveStream::categoryId),
    field("type", &StreamResponseModel::LiveStream::type),
};

// "type" and "status" here belong to the subscription; liveStreamFields binds keys of the same
// names to members of LiveStream.
constexpr auto subscriptionDetailsFields = std::tuple{
    field("subscriptionId", &StreamResponseModel::SubscriptionDetails::subscriptionId),
    field("type", &StreamResponseModel::SubscriptionDetails::type),
    field("packageId", &StreamResponseModel::SubscriptionDetails::packageId),
    field("packageName", &StreamResponseModel::SubscriptionDetails::packageName),
    field("startDate", &StreamResponseModel::SubscriptionDetails::startDate),
    field("endDate", &StreamResponseModel::SubscriptionDetails::endDate),
    field("status", &StreamResponseModel::SubscriptionDetails::status),
    field("monthCount", &StreamResponseModel::SubscriptionDetails::monthCount),
    field("dailyRecordHourCount", &StreamResponseModel::SubscriptionDetails::dailyRecordHourCount),
    field("recordArchiveDaysCount", &StreamResponseModel::SubscriptionDetails::recordArchiveDaysCount),
};

// "locationTitle" has no member behind it: as with "model" in AddNewClipResponseModel, only null
// or a missing key is accepted. To keep a title, add a member and bind it with field() in the same
// place.
constexpr auto modelFields = std::tuple{
    field("id", &StreamResponseModel::Model::id),
    field("name", &StreamResponseModel::Model::name),
    field("streamType", &StreamResponseModel::Model::streamType),
    field("rtmpPushUrl", &StreamResponseModel::Model::rtmpPushUrl),
    alwaysNull("locationTitle"),
    field("latitude", &StreamResponseModel::Model::latitude),
    field("longitude", &StreamResponseModel::Model::longitude),
    field("streamUrl", &StreamResponseModel::Model::streamUrl),
    field("categoryId", &StreamResponseModel::Model::categoryId),
    field("timeZone", &StreamResponseModel::Model::timeZone),
    field("timeZoneName", &StreamResponseModel::Model::timeZoneName),
    field("hasPeriod", &StreamResponseModel::Model::hasPeriod),
    field("hasStreamSubscription", &StreamResponseModel::Model::hasStreamSubscription),
    field("hasRecordSubscription", &StreamResponseModel::Model::hasRecordSubscription),
    field("subscriptionDetails", &StreamResponseModel::Model::subscriptionDetails),
    field("liveStream", &StreamResponseModel::Model::liveStream),
};

constexpr auto ownFields = std::tuple{
    field("model", &StreamResponseModel::model),
};

constexpr auto recordFields = std::tuple_cat(envelopeFields, ownFields);

} // namespace

// Pairs a record with the tuple whose pointers belong to it. A further nested record needs its own
// tuple above and its own line here, or its declared functions stay undefined.
MEROVA_DEFINE_RECORD_IO(StreamResponseModel::LiveStream, liveStreamFields)
MEROVA_DEFINE_RECORD_IO(StreamResponseModel::SubscriptionDetails, subscriptionDetailsFields)
MEROVA_DEFINE_RECORD_IO(StreamResponseModel::Model, modelFields)
MEROVA_DEFINE_ANSWER_IO(StreamResponseModel, recordFields)

} // namespace merova
