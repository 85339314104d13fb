/*
 * Maps the login request's two texts to their JSON keys; an absent one is written as null, not
 * left out.
 */
#include "models/http/post/user_login_request_model.h"

#include "models/record_fields.h"

namespace merova {

using namespace records;

namespace {

constexpr auto recordFields = std::tuple{
    field("email", &UserLoginRequestModel::email),
    field("password", &UserLoginRequestModel::password),
};

} // namespace

MEROVA_DEFINE_RECORD_IO(UserLoginRequestModel, recordFields)

} // namespace merova
