#include "state/settings/about_us_page_state.h"

#include "services/api_service.h"
#include "utilities/app_version.h"

#include <QPointer>

namespace merova {

MyAboutUsPageState::MyAboutUsPageState(Connectivity connectivity, QObject* parent)
    : ScreenState(std::move(connectivity), parent) {}

QCoro::Task<> MyAboutUsPageState::afterFirstFrame() {
    AppVersion::read();
    emit changed();
    co_await getKvkkText();
}

QCoro::Task<> MyAboutUsPageState::getKvkkText() {
    QPointer<MyAboutUsPageState> self(this);
    if (!checkConnection())
        co_return;
    const auto record = co_await ApiService().getKvkkText();
    if (!self || !record || record->success != true || !record->model || !record->model->value)
        co_return;
    m_kvkkText = *record->model->value;
    emit changed();
}

} // namespace merova
