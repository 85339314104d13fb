#pragma once

#include "state/screen_state.h"

#include <QCoroTask>
#include <QTimer>

#include <functional>

namespace merova {

// The session decision of the splash screen: three seconds after start it sends the user to the
// home screen when the stored token still holds (or can be renewed silently with the remembered
// credentials), and to the login screen otherwise. The splash is replaced either way.
class SplashPageState final : public ScreenState {
    Q_OBJECT
public:
    // Seconds since the epoch; tests set a fixed clock.
    using Clock = std::function<qint64()>;

    static constexpr int kDecisionDelayMs = 3000;

    explicit SplashPageState(Connectivity connectivity, Clock now = {}, QObject* parent = nullptr);

    // Starts the one-shot timer whose expiry runs the decision.
    void initState();

    // Ends in the login or the home screen; never reports an error.
    QCoro::Task<void> checkUserIsLogged();

private:
    QCoro::Task<void> probeToken();
    QCoro::Task<void> renewSession();
    void goToLogin();
    void goToHome();

    Clock m_now;
    QTimer m_timer;
};

} // namespace merova
