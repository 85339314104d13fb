/*
 * Signs the user out on this device by deleting the stored session values and then showing a new
 * login screen.
 */
#include "screens/authentication_helper.h"

#include "helpers/secure_storage_helper.h"
#include "screens/login_page.h"
#include "widgets/navigator.h"

namespace merova {

void AuthenticationHelper::logout(QWidget* context) {
    for (const auto& key :
         {StoreKeys::userToken, StoreKeys::userEmail, StoreKeys::userPassword, StoreKeys::userFirstName,
          StoreKeys::userLastName, StoreKeys::userTokenExp, StoreKeys::userProfilePhotoUrl})
        SecureStorageHelper::deleteValue(key);
    // Where no navigator is found, the stored values are gone all the same.
    if (auto* navigator = Navigator::of(context))
        navigator->replace(std::make_unique<LoginPage>());
}

} // namespace merova
