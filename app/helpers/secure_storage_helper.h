#pragma once

#include <QString>

#include <optional>

namespace merova {

class KeyValueStore;

// Store keys of the client.
namespace StoreKeys {
inline const QString userToken = QStringLiteral("UserToken");
inline const QString userId = QStringLiteral("UserId");
inline const QString userEmail = QStringLiteral("UserEmail");
inline const QString userPassword = QStringLiteral("UserPassword");
inline const QString userFirstName = QStringLiteral("UserFirstName");
inline const QString userLastName = QStringLiteral("UserLastName");
inline const QString userProfilePhotoUrl = QStringLiteral("UserProfilePhotoUrl");
inline const QString rememberMe = QStringLiteral("RememberMe");
inline const QString selectedLanguageCode = QStringLiteral("SelectedLanguageCode");
inline const QString userTokenExp = QStringLiteral("UserTokenExp");
} // namespace StoreKeys

// Access to the key-value store of the application context in force. Reads and writes act on the
// in-memory map at once; the file is written on a later turn of the event loop.
class SecureStorageHelper final {
public:
    SecureStorageHelper() = delete;

    // Opens the store in the given folder (the per-user data folder when empty), closing the one
    // open before. Must run before use.
    static bool initialize(const QString& folder = {});
    static bool isInitialized();

    static std::optional<QString> getValue(const QString& key);
    // An absent value is stored as JSON null, which reads like an absent key.
    static void saveValue(const QString& key, const std::optional<QString>& value);
    static void deleteValue(const QString& key);

    // Writes pending changes now; used at shutdown and by tests.
    static void flush();

    static KeyValueStore* store();
};

} // namespace merova
