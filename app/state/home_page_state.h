#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace merova {

// The loading rules of the home screen. It holds nothing of its own: the lists live in
// CameraCatalog, so that they outlive the screen. The screen widget is the context of the
// progress and network dialogs.
class HomePageState final : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 1000;

    explicit HomePageState(QWidget* screen);

    // Under the progress dialog: the categories, then the cameras. Each load checks the network
    // first, so without one two network dialogs open.
    QCoro::Task<> openingLoad();
    QCoro::Task<> getCategories();
    QCoro::Task<> getStreams();
    // Records the choice, then reloads the cameras under the progress dialog; a failed load keeps
    // the previous cameras.
    QCoro::Task<> chooseCategory(QString value);

private:
    QPointer<QWidget> m_screen;
};

} // namespace merova
