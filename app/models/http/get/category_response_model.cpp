/*
 * Maps the category list to JSON: one tuple binds the fields of a category, another the list under
 * "model", which recordFields places between the envelope and the paging keys.
 */
#include "models/http/get/category_response_model.h"

#include "models/envelope_fields.h"

namespace merova {

using namespace records;

namespace {

constexpr auto modelFields = std::tuple{
    field("id", &CategoryResponseModel::Model::id),
    field("parentId", &CategoryResponseModel::Model::parentId),
    field("status", &CategoryResponseModel::Model::status),
    field("recordUserId", &CategoryResponseModel::Model::recordUserId),
    field("updateUserId", &CategoryResponseModel::Model::updateUserId),
    field("name", &CategoryResponseModel::Model::name),
    field("connectingCameras", &CategoryResponseModel::Model::connectingCameras),
    field("recordDate", &CategoryResponseModel::Model::recordDate),
    field("updateDate", &CategoryResponseModel::Model::updateDate),
};

constexpr auto ownFields = std::tuple{
    field("model", &CategoryResponseModel::model),
};

// toJson returns ordered_json, which keeps keys in insertion order, so treat the order of these
// tuples as part of the written format.
constexpr auto recordFields = std::tuple_cat(envelopeFields, ownFields, pagingFields);

} // namespace

MEROVA_DEFINE_RECORD_IO(CategoryResponseModel::Model, modelFields)
MEROVA_DEFINE_ANSWER_IO(CategoryResponseModel, recordFields)

} // namespace merova
