#pragma once

#include "models/http/get/user_login_response_model.h"

#include <QString>

namespace merova {

// The signed-in user's name, e-mail address and photo: kept in the store for the next start and in
// AppConstants for the screens.
class UserProfile final {
public:
    UserProfile() = delete;

    // Stores the first name, last name and photo address as the answer gave them (absent ones absent).
    static void store(const UserLoginResponseModel::Model& user);
    // Puts the answer's profile and the e-mail address into AppConstants; false, changing nothing,
    // when the answer lacks the first name, the last name or the photo address.
    static bool publish(const UserLoginResponseModel::Model& user, const QString& email);
    // Puts the stored profile and e-mail address into AppConstants (absent ones as empty texts).
    static void publishStored();
};

} // namespace merova
