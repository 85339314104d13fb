// The local checks of the login form.

#include "languages/language_en.h"
#include "languages/language_tr.h"
#include "utilities/login_validation.h"

#include <gtest/gtest.h>

#include <optional>

namespace merova {
namespace {

// One input and the error it must give; std::nullopt means the field is accepted.
struct FieldCase {
    const char* text; // UTF-8
    std::optional<LoginFieldError> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FieldCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// A class of its own, although the parameter type is shared with the password cases: values are
// attached to a fixture class, so one common class would run addresses through the password check
// too.
class EmailValidationTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(EmailValidationTest, GivesTheExpectedError) {
    EXPECT_EQ(LoginValidation::validateEmail(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

constexpr auto invalidEmail = LoginFieldError::InvalidEmail;

INSTANTIATE_TEST_SUITE_P(
    Addresses, EmailValidationTest,
    ::testing::Values(
        FieldCase{"", LoginFieldError::Empty}, FieldCase{"user@example.com", std::nullopt},
        // The domain label needs a "." and a label of letters after it.
        FieldCase{"user@example", invalidEmail}, FieldCase{"user@example.", invalidEmail},
        FieldCase{"user@example.123", invalidEmail},
        // Only the beginning is examined.
        FieldCase{"user@example.com and more", std::nullopt}, FieldCase{"user@example.c0m", std::nullopt},
        FieldCase{"user@example.com@@", std::nullopt}, FieldCase{"user@sub.example.com", std::nullopt},
        // The domain label is letters and digits only.
        FieldCase{"user@my-domain.com", invalidEmail}, FieldCase{"user@my_domain.com", invalidEmail},
        FieldCase{"user@.com", invalidEmail},
        // The local part: the class of the expression, "+-/" being a range.
        FieldCase{"User.Name@Example.COM", std::nullopt}, FieldCase{"1234@5678.org", std::nullopt},
        FieldCase{"first+tag@example.com", std::nullopt}, FieldCase{"a,b@example.com", std::nullopt},
        FieldCase{"o'neil~{x}|y@example.com", std::nullopt}, FieldCase{"@example.com", invalidEmail},
        FieldCase{"user@@example.com", invalidEmail}, FieldCase{"us er@example.com", invalidEmail},
        FieldCase{" user@example.com", invalidEmail},
        FieldCase{"\xc3\xbc"
                  "ser@example.com",
                  invalidEmail},
        FieldCase{"user", invalidEmail}));

class PasswordValidationTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(PasswordValidationTest, GivesTheExpectedError) {
    EXPECT_EQ(LoginValidation::validatePassword(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// The limit lies between "abcd", refused with 4 characters, and "abcde", accepted with 5. Four
// blanks give PasswordTooShort and not Empty, so blanks count as characters. The two-byte letter
// taken four times is 8 bytes but still too short; five of them are enough.
INSTANTIATE_TEST_SUITE_P(
    Passwords, PasswordValidationTest,
    ::testing::Values(FieldCase{"", LoginFieldError::Empty},
                      FieldCase{"a", LoginFieldError::PasswordTooShort},
                      FieldCase{"abcd", LoginFieldError::PasswordTooShort}, FieldCase{"abcde", std::nullopt},
                      FieldCase{"    ", LoginFieldError::PasswordTooShort},
                      // Characters count, not their UTF-8 bytes.
                      FieldCase{"\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7", LoginFieldError::PasswordTooShort},
                      FieldCase{"\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7", std::nullopt},
                      FieldCase{"a much longer pass phrase", std::nullopt}));

// The language is passed to text() as an argument, so both can be checked in one test without
// switching any global setting.
TEST(LoginValidationTextTest, EachErrorHasItsTextInBothLanguages) {
    const LanguageEn en;
    const LanguageTr tr;
    struct TextCase {
        LoginFieldError error;
        QString english;
        QString turkish;
    };
    // The loop checks just the errors listed here, so a new LoginFieldError needs a row with both
    // texts.
    const std::vector<TextCase> cases = {
        {LoginFieldError::Empty, QStringLiteral("Cannot left empty"), QStringLiteral("Boş bırakılamaz")},
        {LoginFieldError::InvalidEmail, QStringLiteral("Please enter a valid email address."),
         QStringLiteral("Lütfen geçerli bir email adresi giriniz.")},
        {LoginFieldError::PasswordTooShort, QStringLiteral("At least 5 characters must be entered."),
         QStringLiteral("5 karakterden az giriş yapılamaz")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoginValidation::text(c.error, en), c.english);
        EXPECT_EQ(LoginValidation::text(c.error, tr), c.turkish);
    }
}

} // namespace
} // namespace merova
