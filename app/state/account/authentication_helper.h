#pragma once

#include "state/route.h"

namespace merova {

// Ends the session of the signed-in user.
class AuthenticationHelper final {
public:
    AuthenticationHelper() = delete;

    // Removes the token, the remembered credentials and the stored profile, and answers where the
    // user goes next: a new login screen in place of every screen. The user id, the "Remember Me"
    // choice and the language stay; the service is not told.
    [[nodiscard]] static Route logout();
};

} // namespace merova
