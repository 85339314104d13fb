/*
 * Checks the two login fields separately and turns a failed check into the text to show. The
 * checks return a code, so the language table is needed only in text().
 */
#include "utilities/login_validation.h"

#include "languages/languages.h"

#include <QRegularExpression>

namespace merova {

namespace {
// "+-/" inside the class is a range, so "," is admitted in the local part as well.
const QRegularExpression& emailPattern() {
    // Built once, on first use, and shared by later calls. The start is anchored, so a leading
    // blank is refused.
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9.a-zA-Z0-9.!#$%&'*+-/=?^_`{|}~]+@[a-zA-Z0-9]+\\.[a-zA-Z]+"));
    return pattern;
}
} // namespace

std::optional<LoginFieldError> LoginValidation::validateEmail(const QString& email) {
    if (email.isEmpty())
        return LoginFieldError::Empty;
    if (!emailPattern().match(email).hasMatch())
        return LoginFieldError::InvalidEmail;
    return std::nullopt;
}

std::optional<LoginFieldError> LoginValidation::validatePassword(const QString& password) {
    if (password.isEmpty())
        return LoginFieldError::Empty;
    // Counts UTF-16 units, blanks included: 4 are too few, 5 are enough.
    if (password.size() < minimumPasswordLength)
        return LoginFieldError::PasswordTooShort;
    return std::nullopt;
}

QString LoginValidation::text(LoginFieldError error, const Languages& table) {
    switch (error) {
    case LoginFieldError::Empty:
        return table.cannotBeEmpty();
    case LoginFieldError::InvalidEmail:
        return table.invalidEmail();
    case LoginFieldError::PasswordTooShort:
        return table.passwordTooShort();
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new error has no text.
    return QString();
}

} // namespace merova
