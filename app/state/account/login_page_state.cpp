/*
 * Holds the values of the login form and runs the sign-in. The setters store a value and emit
 * changed() so that the page can redraw. login() checks the fields, then the network, then asks
 * the service; keepSession writes the answer to the secure store and the profile. The route to the
 * home screen goes out only when that has succeeded, and a failure after the progress was turned
 * on ends in fail().
 */
#include "state/account/login_page_state.h"

#include "helpers/crypto_helper.h"
#include "helpers/secure_storage_helper.h"
#include "helpers/user_profile.h"
#include "languages/languages.h"

#include <QPointer>

namespace merova {

LoginPageState::LoginPageState(Connectivity connectivity, QObject* parent)
    : ScreenState(std::move(connectivity), parent) {}

void LoginPageState::togglePasswordVisible() {
    m_passwordVisible = !m_passwordVisible;
    emit changed();
}

void LoginPageState::setRememberMe(bool rememberMe) {
    if (m_rememberMe == rememberMe)
        return;
    m_rememberMe = rememberMe;
    emit changed();
}

void LoginPageState::setEmail(const QString& email) {
    // An unchanged value emits nothing, so a page that writes the text back while it redraws does
    // not set off another round.
    if (m_email == email)
        return;
    m_email = email;
    emit changed();
}

void LoginPageState::setPassword(const QString& password) {
    if (m_password == password)
        return;
    m_password = password;
    emit changed();
}

void LoginPageState::setUserEmail() {
    // Only "1" counts as remembered; a missing entry reads as an empty string and ends here.
    if (SecureStorageHelper::getValue(StoreKeys::rememberMe).value_or(QString()) != QLatin1String("1"))
        return;
    const QString email = SecureStorageHelper::getValue(StoreKeys::userEmail).value_or(QString());
    if (email.isEmpty())
        return;
    m_email = email;
    m_rememberMe = true;
    emit changed();
}

bool LoginPageState::validate() {
    // Both fields are checked before the result is formed, so one press can show both errors. A
    // field that is now valid loses its old error.
    m_emailError = LoginValidation::validateEmail(m_email);
    m_passwordError = LoginValidation::validatePassword(m_password);
    emit changed();
    return !m_emailError && !m_passwordError;
}

QCoro::Task<void> LoginPageState::login() {
    // Both local checks come before setBusy, so their early returns have no progress to turn off.
    if (!validate())
        co_return;
    if (!checkConnection())
        co_return;
    setBusy(true);

    // The texts as they were sent are the ones kept.
    const QString email = m_email;
    const QString password = m_password;
    QPointer<LoginPageState> self(this);
    const auto response = co_await m_apiService.login(email, password);
    // A state gone meanwhile has turned the progress off on its way out.
    if (!self)
        co_return;

    // An answer without "success" is not taken for a sign-in: nothing is kept.
    if (!response || !response->success) {
        fail(Languages::of(this).loginFailed());
        co_return;
    }
    if (!*response->success) {
        fail(response->errorMessage.value_or(QString()));
        co_return;
    }
    if (!keepSession(*response, email, password)) {
        fail(Languages::of(this).loginFailed());
        co_return;
    }
    setBusy(false);
    navigate(Route::replaceWith(Screen::Home));
}

bool LoginPageState::keepSession(const UserLoginResponseModel& response, const QString& email,
                                 const QString& password) {
    SecureStorageHelper::saveValue(StoreKeys::rememberMe,
                                   m_rememberMe ? QStringLiteral("1") : QStringLiteral("0"));
    if (m_rememberMe) {
        SecureStorageHelper::saveValue(StoreKeys::userEmail, email);
        const auto storedPassword = CryptoHelper::encryptToStoredForm(password);
        // Leaves before the token and the user id are written; the "Remember Me" choice and the
        // address are already saved.
        if (!storedPassword)
            return false;
        SecureStorageHelper::saveValue(StoreKeys::userPassword, *storedPassword);
    }

    const auto& user = response.model;
    // An answer without a user still overwrites the token and the id with empty strings. The
    // splash check takes an empty token for no session.
    SecureStorageHelper::saveValue(StoreKeys::userToken, user ? user->token.value_or(QString()) : QString());
    SecureStorageHelper::saveValue(StoreKeys::userId, user ? user->userId.value_or(QString()) : QString());
    if (!user)
        return false;
    UserProfile::store(*user);
    // The id is tested first, so a record without one is not published.
    return user->userId && UserProfile::publish(*user, email);
}

void LoginPageState::fail(const QString& message) {
    setBusy(false);
    showMessage(message);
}

} // namespace merova
