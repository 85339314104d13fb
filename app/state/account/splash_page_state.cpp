/*
 * Decides after a short delay whether the user starts at the home or the login screen. The timer
 * set off by initState runs checkUserIsLogged, which reads the stored token and its expiry. An
 * expired token leads to renewSession, which signs in again with the remembered credentials; one
 * still valid is tried out by probeToken with a real request. Both end in a route that replaces
 * the screens, unless the state is destroyed while it waits.
 */
#include "state/account/splash_page_state.h"

#include "helpers/crypto_helper.h"
#include "helpers/secure_storage_helper.h"
#include "helpers/token_expiry.h"
#include "helpers/user_profile.h"
#include "services/api_service.h"

#include <QDateTime>
#include <QPointer>

namespace merova {

namespace {

// Missing, empty and "0" mean no; every other value, such as "1", means yes.
bool remembersCredentials(const std::optional<QString>& rememberMe) {
    return rememberMe && !rememberMe->isEmpty() && *rememberMe != QLatin1String("0");
}

} // namespace

SplashPageState::SplashPageState(Connectivity connectivity, Clock now, QObject* parent)
    : ScreenState(std::move(connectivity), parent),
      m_now(now ? std::move(now) : Clock([] { return QDateTime::currentSecsSinceEpoch(); })) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDecisionDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { checkUserIsLogged(); });
}

void SplashPageState::initState() {
    // A second call before the delay ends restarts the single-shot timer, so one decision is still
    // made.
    m_timer.start();
}

QCoro::Task<void> SplashPageState::checkUserIsLogged() {
    const auto token = SecureStorageHelper::getValue(StoreKeys::userToken);
    if (!token || token->isEmpty()) {
        goToLogin();
        co_return;
    }
    const auto expiry = TokenExpiry::read(*token);
    if (!expiry) {
        goToLogin();
        co_return;
    }
    if (TokenExpiry::isExpired(*expiry, m_now()))
        co_await renewSession();
    else
        co_await probeToken();
}

QCoro::Task<void> SplashPageState::probeToken() {
    const QPointer<SplashPageState> self(this);
    // The categories themselves are not used; getting a record at all counts as proof that the
    // session works.
    const auto categories = co_await ApiService().getCategories(1000);
    if (!self)
        co_return;
    if (!categories) {
        goToLogin();
        co_return;
    }
    UserProfile::publishStored();
    goToHome();
}

QCoro::Task<void> SplashPageState::renewSession() {
    if (!remembersCredentials(SecureStorageHelper::getValue(StoreKeys::rememberMe))) {
        goToLogin();
        co_return;
    }
    if (!checkConnection()) {
        goToLogin();
        co_return;
    }
    const auto email = SecureStorageHelper::getValue(StoreKeys::userEmail);
    const auto storedPassword = SecureStorageHelper::getValue(StoreKeys::userPassword);
    // A missing password and one that cannot be decrypted both give nothing here and lead to the
    // login screen.
    const auto password = storedPassword ? CryptoHelper::decryptStoredForm(*storedPassword) : std::nullopt;
    if (!password) {
        goToLogin();
        co_return;
    }

    const QPointer<SplashPageState> self(this);
    const auto response = co_await ApiService().login(email.value_or(QString()), *password);
    if (!self)
        co_return;
    // An empty token is refused but an absent one is not: "" goes to login, while a record without
    // the member passes and is dealt with at the end.
    if (!response || !response->model || (response->model->token && response->model->token->isEmpty())) {
        goToLogin();
        co_return;
    }
    const auto& user = *response->model;
    // The same password under the same key gives the same stored form; made before anything is
    // saved so that a failure leaves no half-written profile.
    const auto newStoredPassword = CryptoHelper::encryptToStoredForm(*password);
    if (!user.userId || !newStoredPassword) {
        goToLogin();
        co_return;
    }
    // This method has written nothing to the store up to here, so the earlier exits leave the
    // stored values as they were.
    SecureStorageHelper::saveValue(StoreKeys::userId, user.userId);
    SecureStorageHelper::saveValue(StoreKeys::userEmail, email);
    SecureStorageHelper::saveValue(StoreKeys::userPassword, newStoredPassword);
    UserProfile::store(user);
    // A record without the profile is not a session; what was saved above stays.
    if (!UserProfile::publish(user, email.value_or(QString()))) {
        goToLogin();
        co_return;
    }
    // A record without a token member keeps the stored one.
    if (user.token)
        SecureStorageHelper::saveValue(StoreKeys::userToken, user.token);
    goToHome();
}

void SplashPageState::goToLogin() {
    navigate(Route::replaceWith(Screen::Login));
}

void SplashPageState::goToHome() {
    navigate(Route::replaceWith(Screen::Home));
}

} // namespace merova
