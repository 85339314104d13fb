#pragma once

#include "state/screen_state.h"

#include <QCoroTask>
#include <QString>

namespace merova {

// The loading rules of the home screen. It holds nothing of its own: the lists live in
// CameraCatalog, so that they outlive the screen.
class HomePageState final : public ScreenState {
    Q_OBJECT
public:
    static constexpr int kPageSize = 1000;

    explicit HomePageState(Connectivity connectivity, QObject* parent = nullptr);

    // Busy throughout: the categories, then the cameras. Each load checks the network first, so
    // without one the network dialog is asked for twice.
    QCoro::Task<> openingLoad();
    QCoro::Task<> getCategories();
    QCoro::Task<> getStreams();
    // Records the choice, then reloads the cameras while busy; a failed load keeps the previous
    // cameras.
    QCoro::Task<> chooseCategory(QString value);

    // The camera of the grid's focused tile, empty without one.
    void setFocusedCamera(const QString& id) { m_focusedCamera = id; }
    QString focusedCamera() const { return m_focusedCamera; }
    // Keyboard requests the page carries out.
    void openFocusedCamera();
    void openWall() { emit wallRequested(); }
    void startSearch() { emit searchRequested(); }
    void clearSearch() { emit searchClearRequested(); }

signals:
    void cameraOpenRequested(const QString& id);
    void wallRequested();
    void searchRequested();
    void searchClearRequested();

private:
    QString m_focusedCamera;
};

} // namespace merova
