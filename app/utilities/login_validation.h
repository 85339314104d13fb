#pragma once

#include <QString>

#include <optional>

namespace merova {

class Languages;

// Why a field of the login form is not accepted.
enum class LoginFieldError {
    Empty,
    InvalidEmail,
    PasswordTooShort,
};

// The local checks of the login form, run when "Login" is pressed.
class LoginValidation final {
public:
    LoginValidation() = delete;

    // Nothing when the address is accepted. Only its beginning has to look like an address: the
    // rest of the text is not examined.
    static std::optional<LoginFieldError> validateEmail(const QString& email);
    // Nothing when the password has at least minimumPasswordLength characters.
    static std::optional<LoginFieldError> validatePassword(const QString& password);

    // The text shown under a field for the error, in the given table.
    static QString text(LoginFieldError error, const Languages& table);

    static constexpr int minimumPasswordLength = 5;
};

} // namespace merova
