#pragma once

#include "state/connectivity.h"
#include "state/route.h"

#include <QObject>
#include <QString>

namespace merova {

// The common ground of the screens' state objects: they hold the data and the logic of a screen and
// never touch a widget. What the screen must do (go elsewhere, show or hide the progress dialog,
// show a message, open the network dialog) they ask for through the signals below, which the page
// carries out; changed() follows every change of what the page renders.
class ScreenState : public QObject {
    Q_OBJECT
public:
    explicit ScreenState(Connectivity connectivity = Connectivity(), QObject* parent = nullptr);
    // A state that goes while it is busy (its screen closed under a pending request) turns the
    // progress off on its way out: no later answer can reach it to do so.
    ~ScreenState() override;

signals:
    void changed();
    void navigationRequested(merova::Route route);
    void busyChanged(bool busy);
    void messageRequested(const QString& text);
    // There is no network: the service was not called.
    void networkMissing();

protected:
    void setBusy(bool busy);
    void navigate(Route route) { emit navigationRequested(route); }
    void showMessage(const QString& text) { emit messageRequested(text); }
    // True when there is a network; otherwise asks for the network dialog and answers false.
    bool checkConnection();

private:
    Connectivity m_connectivity;
    bool m_busy = false;
};

} // namespace merova
