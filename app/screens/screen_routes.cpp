/*
 * Links the state objects, which know nothing of widgets, to what the user sees. A state emits a
 * signal, bindScreenState() has connected it, and the handler opens a page, a message or a dialog
 * for the bound page. Routes pass through openRoute(), which has pageFor() build the new page and
 * hands it to the navigator.
 */
#include "screens/screen_routes.h"

#include "screens/about_us_page.h"
#include "screens/home_page.h"
#include "screens/login_page.h"
#include "screens/settings_page.h"
#include "state/screen_state.h"
#include "state/snapshot_taker.h"
#include "widgets/connectivity_helper.h"
#include "widgets/loading_indicator_dialog.h"
#include "widgets/navigator.h"
#include "widgets/snack_bar.h"

#include <QPointer>

namespace merova {

std::unique_ptr<QWidget> pageFor(Screen screen) {
    switch (screen) {
    case Screen::Login:
        return std::make_unique<LoginPage>();
    case Screen::Home:
        return std::make_unique<HomePage>(QStringLiteral("Merova"));
    case Screen::About:
        return std::make_unique<AboutUsPage>();
    case Screen::Settings:
        return std::make_unique<Settings>();
    }
    // Reached with a value that is none of the listed screens. The switch has no default, so that
    // a compiler can warn when a new screen is not handled.
    return nullptr;
}

void openRoute(QWidget* context, const Route& route) {
    auto* navigator = Navigator::of(context);
    if (!navigator)
        return;
    // Cover puts the new page over the present one, which stays beneath; other modes put it in the
    // present one's place.
    if (route.mode == RouteMode::Cover)
        navigator->pushDialogPage(pageFor(route.screen));
    else
        navigator->replace(pageFor(route.screen));
}

// Call this once for a state and its page, since a second call would connect everything twice and
// show messages double. A SnapshotTaker must already be a direct child of the state, as it is
// looked up here and not later.
void bindScreenState(ScreenState& state, QWidget* page) {
    QObject::connect(&state, &ScreenState::navigationRequested, page,
                     [page](const Route& route) { openRoute(page, route); });
    QObject::connect(&state, &ScreenState::messageRequested, page,
                     [page](const QString& text) { SnackBar::show(page, text); });
    // A state that takes snapshots holds a SnapshotTaker; its saved message offers to open the folder.
    if (auto* snapshots = state.findChild<SnapshotTaker*>(QString(), Qt::FindDirectChildrenOnly)) {
        QObject::connect(
            snapshots, &SnapshotTaker::saved, page,
            [page, snapshots](const QString&, const QString& message, const QString& actionLabel) {
                // The message's action can be clicked after the state and its SnapshotTaker are
                // gone; the QPointer is then null and the click does nothing.
                SnackBar::show(page, message, actionLabel, [snapshots = QPointer<SnapshotTaker>(snapshots)] {
                    if (snapshots)
                        snapshots->openFolder();
                });
            });
    }
    QObject::connect(&state, &ScreenState::networkMissing, page,
                     [page] { ConnectivityHelper::openNetworkDialog(page); });
    // The state itself is the receiver: a state that goes busy with its page must still close the
    // dialog, after the page has begun to go.
    QObject::connect(&state, &ScreenState::busyChanged, &state, [page = QPointer<QWidget>(page)](bool busy) {
        if (!busy)
            LoadingIndicatorDialog::instance().dismiss();
        else if (page)
            LoadingIndicatorDialog::instance().show(page);
    });
}

} // namespace merova
