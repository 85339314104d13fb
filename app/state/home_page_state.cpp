/*
 * Loads the categories and cameras for a screen widget, with the application's progress dialog
 * shown around the loads. openingLoad() and chooseCategory() open and close that dialog, while the
 * two loads check the network and fill the shared catalog. The widget may go while an answer is
 * awaited, so members are used again only after a test.
 */
#include "screens/home_page_state.h"

#include "languages/languages.h"
#include "services/api_service.h"
#include "state/camera_catalog.h"
#include "widgets/connectivity_helper.h"
#include "widgets/loading_indicator_dialog.h"

#include <QDebug>

namespace merova {

// The screen is also the parent, so this state is destroyed along with it.
HomePageState::HomePageState(QWidget* screen) : QObject(screen), m_screen(screen) {}

QCoro::Task<> HomePageState::openingLoad() {
    QPointer<HomePageState> self(this);
    LoadingIndicatorDialog::instance().show(m_screen);
    co_await getCategories();
    if (self)
        co_await getStreams();
    // The dialog is the application's, not the screen's: it closes even when the screen has gone.
    LoadingIndicatorDialog::instance().dismiss();
}

QCoro::Task<> HomePageState::getCategories() {
    QPointer<HomePageState> self(this);
    if (!ConnectivityHelper::checkConnection(m_screen))
        co_return;
    ApiService api;
    auto answer = co_await api.getCategories(kPageSize);
    // Must precede the use of m_screen below, since the wait may have outlasted this state.
    if (!self || !answer || answer->success != true)
        co_return;
    CameraCatalog::instance().setCategories(std::move(*answer), Languages::of(m_screen).allCategories());
}

QCoro::Task<> HomePageState::getStreams() {
    QPointer<HomePageState> self(this);
    if (!ConnectivityHelper::checkConnection(m_screen))
        co_return;
    const QString categoryId = CameraCatalog::instance().selectedCategoryId().value_or(QString());
    qDebug() << "category id:" << categoryId;
    ApiService api;
    auto answer = co_await api.getStreams(kPageSize, categoryId);
    if (!self || !answer || answer->success != true)
        co_return;
    CameraCatalog::instance().setStreams(std::move(*answer));
}

QCoro::Task<> HomePageState::chooseCategory(QString value) {
    CameraCatalog::instance().setSelectedCategoryId(std::move(value));
    LoadingIndicatorDialog::instance().show(m_screen);
    // After this wait no member is touched, so the dialog can be closed without testing whether
    // the state still exists.
    co_await getStreams();
    LoadingIndicatorDialog::instance().dismiss();
}

} // namespace merova
