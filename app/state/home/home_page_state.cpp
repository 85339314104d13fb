/*
 * Loads the home screen's categories and cameras from the service into the shared catalog and
 * marks the screen busy meanwhile. The two loads leave the busy mark to their callers,
 * openingLoad() and chooseCategory(). An answer reaches the catalog only if it succeeded and this
 * state still exists, so a failure keeps the earlier lists.
 */
#include "state/home/home_page_state.h"

#include "languages/languages.h"
#include "services/api_service.h"
#include "state/home/camera_catalog.h"

#include <QLoggingCategory>
#include <QPointer>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcHome, "merova.home", QtWarningMsg)

} // namespace

HomePageState::HomePageState(Connectivity connectivity, QObject* parent)
    : ScreenState(std::move(connectivity), parent) {}

QCoro::Task<> HomePageState::openingLoad() {
    QPointer<HomePageState> self(this);
    setBusy(true);
    co_await getCategories();
    // Tested before the second load, which is a member call and would otherwise run on a destroyed
    // state.
    if (self)
        co_await getStreams();
    // A state gone meanwhile has turned the progress off on its way out.
    if (self)
        setBusy(false);
}

QCoro::Task<> HomePageState::getCategories() {
    QPointer<HomePageState> self(this);
    if (!checkConnection())
        co_return;
    ApiService api;
    auto answer = co_await api.getCategories(kPageSize);
    if (!self || !answer || answer->success != true)
        co_return;
    CameraCatalog::instance().setCategories(std::move(*answer), Languages::of(this).allCategories());
}

QCoro::Task<> HomePageState::getStreams() {
    QPointer<HomePageState> self(this);
    if (!checkConnection())
        co_return;
    // Read from the catalog at the moment of loading; with nothing chosen the id sent is empty.
    const QString categoryId = CameraCatalog::instance().selectedCategoryId().value_or(QString());
    qCDebug(lcHome) << "category id:" << categoryId;
    ApiService api;
    auto answer = co_await api.getStreams(kPageSize, categoryId);
    if (!self || !answer || answer->success != true)
        co_return;
    CameraCatalog::instance().setStreams(std::move(*answer));
}

QCoro::Task<> HomePageState::chooseCategory(QString value) {
    QPointer<HomePageState> self(this);
    // Recorded before the load, because getStreams() takes the id from the catalog.
    CameraCatalog::instance().setSelectedCategoryId(std::move(value));
    setBusy(true);
    co_await getStreams();
    if (self)
        setBusy(false);
}

void HomePageState::openFocusedCamera() {
    if (!m_focusedCamera.isEmpty())
        emit cameraOpenRequested(m_focusedCamera);
}

} // namespace merova
