/*
 * Ties the login answer's JSON keys to its members, envelope first and model last, and generates
 * the readers and the writer from those tables.
 */
#include "models/http/get/user_login_response_model.h"

#include "models/envelope_fields.h"

namespace merova {

using namespace records;

namespace {

constexpr auto modelFields = std::tuple{
    field("userId", &UserLoginResponseModel::Model::userId),
    field("firstName", &UserLoginResponseModel::Model::firstName),
    field("lastName", &UserLoginResponseModel::Model::lastName),
    field("token", &UserLoginResponseModel::Model::token),
    field("userProfilPhotoPath", &UserLoginResponseModel::Model::userProfilPhotoPath),
};

constexpr auto ownFields = std::tuple{
    field("model", &UserLoginResponseModel::model),
};

constexpr auto recordFields = std::tuple_cat(envelopeFields, ownFields);

} // namespace

// Model comes first because the answer's reader uses Model's reader, and a template specialization
// must be declared before its first use.
MEROVA_DEFINE_RECORD_IO(UserLoginResponseModel::Model, modelFields)
MEROVA_DEFINE_ANSWER_IO(UserLoginResponseModel, recordFields)

} // namespace merova
