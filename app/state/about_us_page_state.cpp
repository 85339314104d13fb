/*
 * Reads the application version and then fetches a text from the service, emitting changed() after
 * each, so that the version need not wait for the network.
 */
#include "screens/about_us_page_state.h"

#include "services/api_service.h"
#include "utilities/app_version.h"
#include "widgets/connectivity_helper.h"

namespace merova {

MyAboutUsPageState::MyAboutUsPageState(QObject* parent) : QObject(parent) {}

QCoro::Task<> MyAboutUsPageState::afterFirstFrame(QWidget* context) {
    AppVersion::read();
    emit changed();
    co_await getKvkkText(context);
}

QCoro::Task<> MyAboutUsPageState::getKvkkText(QWidget* context) {
    // The state may be destroyed during the request, so this guard is tested before a member is
    // touched.
    QPointer<MyAboutUsPageState> self(this);
    if (!ConnectivityHelper::checkConnection(context))
        co_return;
    const auto record = co_await ApiService().getKvkkText();
    if (!self || !record || record->success != true || !record->model || !record->model->value)
        co_return;
    m_kvkkText = *record->model->value;
    emit changed();
}

} // namespace merova
