#include "widgets/connectivity_helper.h"

#include "languages/languages.h"
#include "state/app_context.h"
#include "widgets/network_error_dialog.h"
#include "widgets/snack_bar.h"

#include <memory>

namespace merova {

void ConnectivityHelper::setReachability(NetworkReachability* reachability) {
    AppContext::instance().setReachability(reachability);
}

NetworkReachability* ConnectivityHelper::reachability() {
    const auto* context = AppContext::current();
    return context ? context->reachability() : nullptr;
}

Connectivity ConnectivityHelper::connectivity() {
    return Connectivity(reachability());
}

bool ConnectivityHelper::checkConnection(QWidget* context) {
    if (connectivity().isPresent())
        return true;
    openNetworkDialog(context);
    return false;
}

NetworkErrorDialog* ConnectivityHelper::openNetworkDialog(QWidget* context) {
    // The retry needs the dialog it belongs to, which exists only once the retry has been given.
    auto self = std::make_shared<QPointer<NetworkErrorDialog>>();
    QPointer<QWidget> screen = context;
    auto* dialog = new NetworkErrorDialog(
        [self, screen] {
            NetworkErrorDialog* dialog = self->data();
            if (!dialog)
                return;
            if (connectivity().isPresent()) {
                dialog->finish();
                return;
            }
            // The message goes to the bottom of the window, above the dialogs; the dialog stands in
            // for a screen that has gone meanwhile (it sits in the same window).
            QWidget* where = screen ? screen.data() : dialog;
            SnackBar::show(where, Languages::of(where).activateInternetConnection(), 4000);
        },
        context);
    *self = dialog;
    dialog->open();
    return dialog;
}

} // namespace merova
