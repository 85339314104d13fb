/*
 * Deletes the session's stored values key by key and returns the route to the login screen,
 * leaving the navigation itself to the caller.
 */
#include "state/account/authentication_helper.h"

#include "helpers/secure_storage_helper.h"

namespace merova {

Route AuthenticationHelper::logout() {
    for (const auto& key :
         {StoreKeys::userToken, StoreKeys::userEmail, StoreKeys::userPassword, StoreKeys::userFirstName,
          StoreKeys::userLastName, StoreKeys::userTokenExp, StoreKeys::userProfilePhotoUrl})
        SecureStorageHelper::deleteValue(key);
    return Route::replaceWith(Screen::Login);
}

} // namespace merova
