#pragma once

#include "models/http/get/user_login_response_model.h"
#include "services/api_service.h"
#include "state/screen_state.h"
#include "utilities/login_validation.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace merova {

// The data and the logic of the login screen. The page renders it after every changed() and
// carries out its requests for progress, messages, the network dialog and the home screen.
class LoginPageState final : public ScreenState {
    Q_OBJECT
public:
    explicit LoginPageState(Connectivity connectivity, QObject* parent = nullptr);

    bool passwordVisible() const { return m_passwordVisible; }
    void togglePasswordVisible();
    bool rememberMe() const { return m_rememberMe; }
    void setRememberMe(bool rememberMe);
    QString email() const { return m_email; }
    void setEmail(const QString& email);
    QString password() const { return m_password; }
    void setPassword(const QString& password);

    // The errors found at the last press of "Login"; typing does not change them.
    std::optional<LoginFieldError> emailError() const { return m_emailError; }
    std::optional<LoginFieldError> passwordError() const { return m_passwordError; }

    // Fills in the remembered address and ticks "Remember Me" when the last successful login was
    // remembered. The password stays empty.
    void setUserEmail();

    // The action of "Login": checks the form and the network, signs in, keeps the session and goes
    // to the home screen; a failure leaves the user here with a message.
    QCoro::Task<void> login();

private:
    bool validate();
    // Keeps the answer of a successful sign-in in the store and the profile. False on the first
    // step that cannot be done; what was saved before it stays.
    bool keepSession(const UserLoginResponseModel& response, const QString& email, const QString& password);
    void fail(const QString& message);

    bool m_passwordVisible = false;
    bool m_rememberMe = false;
    ApiService m_apiService;
    QString m_email;
    QString m_password;
    std::optional<LoginFieldError> m_emailError;
    std::optional<LoginFieldError> m_passwordError;
};

} // namespace merova
