#pragma once

#include <QWidget>

namespace merova {

// Ends the session of the signed-in user.
class AuthenticationHelper final {
public:
    AuthenticationHelper() = delete;

    // Removes the token, the remembered credentials and the stored profile, then replaces the
    // context's screen with a new login screen. The user id, the "Remember Me" choice and the
    // language stay; the service is not told.
    static void logout(QWidget* context);
};

} // namespace merova
