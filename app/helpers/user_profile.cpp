/*
 * Moves profile data between the login answer, the persistent store and the AppConstants globals.
 * store() and publish() both start from the answer, while publishStored() fills the globals from
 * what an earlier run saved. The e-mail address is read back here but not written by store(), so
 * it has to be saved separately.
 */
#include "helpers/user_profile.h"

#include "helpers/secure_storage_helper.h"
#include "utilities/app_constants.h"

namespace merova {

void UserProfile::store(const UserLoginResponseModel::Model& user) {
    SecureStorageHelper::saveValue(StoreKeys::userFirstName, user.firstName);
    SecureStorageHelper::saveValue(StoreKeys::userLastName, user.lastName);
    SecureStorageHelper::saveValue(StoreKeys::userProfilePhotoUrl, user.userProfilPhotoPath);
}

bool UserProfile::publish(const UserLoginResponseModel::Model& user, const QString& email) {
    // Tested before the first assignment, so the globals are not left half updated and the
    // dereferences below are valid.
    if (!user.firstName || !user.lastName || !user.userProfilPhotoPath)
        return false;
    AppConstants::userFirstName = *user.firstName;
    AppConstants::userLastName = *user.lastName;
    AppConstants::userEmail = email;
    AppConstants::userProfilePhotoUrl = *user.userProfilPhotoPath;
    return true;
}

void UserProfile::publishStored() {
    const auto stored = [](const QString& key) {
        // A missing key and an unopened store both give an empty text, which overwrites any
        // earlier value.
        return SecureStorageHelper::getValue(key).value_or(QString());
    };
    AppConstants::userFirstName = stored(StoreKeys::userFirstName);
    AppConstants::userLastName = stored(StoreKeys::userLastName);
    AppConstants::userEmail = stored(StoreKeys::userEmail);
    AppConstants::userProfilePhotoUrl = stored(StoreKeys::userProfilePhotoUrl);
}

} // namespace merova
