// Saves a picture of one of the account screens, or of a dialog over one of them, filled from a
// running service, after it has settled for three seconds:
// page_screenshot API_BASE TOKEN tr|en ASSETS_FOLDER PAGE OUT.png, where PAGE is one of
//   login, login-errors (the form's answer to an empty sign-in), settings, about, drawer (the menu
//   open over the about page), personal-data, progress, network, snack-bar (a message with its
//   action over the home screen)
#include "helpers/secure_storage_helper.h"
#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "screens/about_us_page.h"
#include "screens/home_page.h"
#include "screens/login_page.h"
#include "screens/settings_page.h"
#include "state/app_context.h"
#include "utilities/app_assets.h"
#include "utilities/app_constants.h"
#include "widgets/connectivity_helper.h"
#include "widgets/drawer_menu.h"
#include "widgets/loading_indicator_dialog.h"
#include "widgets/navigator.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>

// Arguments are checked first, the session is set up next, and the navigator and the chosen page
// come last. The exit status is 2 for bad arguments, 1 when the picture can't be written, else 0.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Read once QApplication is built, which takes out the options Qt handles itself, such as
    // -platform, so they don't upset the count checked below.
    const QStringList arguments = QApplication::arguments();
    using Opener = std::function<void(merova::Navigator&)>;
    // Building this map opens nothing: each entry is a function that runs once the session is set
    // up, so the page it makes finds the token, address and language in place.
    const std::map<QString, Opener> openers = {
        {QStringLiteral("login"), [](auto& n) { n.replace(std::make_unique<merova::LoginPage>()); }},
        {QStringLiteral("login-errors"),
         [](auto& n) {
             auto page = std::make_unique<merova::LoginPage>();
             // The navigator owns the page after the move below, so this plain pointer is taken
             // first to reach the page afterwards.
             merova::LoginPage* login = page.get();
             n.replace(std::move(page));
             // Handles the events queued by showing the page, so the click reaches a page that has
             // had a turn of the event loop.
             QApplication::processEvents();
             login->loginButton()->click();
         }},
        {QStringLiteral("settings"), [](auto& n) { n.replace(std::make_unique<merova::Settings>()); }},
        {QStringLiteral("about"), [](auto& n) { n.replace(std::make_unique<merova::AboutUsPage>()); }},
        {QStringLiteral("drawer"),
         [](auto& n) {
             auto page = std::make_unique<merova::AboutUsPage>();
             merova::AboutUsPage* about = page.get();
             n.replace(std::move(page));
             QApplication::processEvents();
             about->openDrawer();
         }},
        {QStringLiteral("personal-data"),
         [](auto& n) {
             auto page = std::make_unique<merova::AboutUsPage>();
             merova::AboutUsPage* about = page.get();
             n.replace(std::move(page));
             QApplication::processEvents();
             about->openKvkkDialog();
         }},
        // Over the login page, which loads nothing that would close the dialog again.
        {QStringLiteral("progress"),
         [](auto& n) {
             auto page = std::make_unique<merova::LoginPage>();
             merova::LoginPage* login = page.get();
             n.replace(std::move(page));
             QApplication::processEvents();
             merova::LoadingIndicatorDialog::instance().show(login);
         }},
        {QStringLiteral("network"),
         [](auto& n) {
             auto page = std::make_unique<merova::HomePage>();
             merova::HomePage* home = page.get();
             n.replace(std::move(page));
             QApplication::processEvents();
             merova::ConnectivityHelper::openNetworkDialog(home);
         }},
        {QStringLiteral("snack-bar"),
         [](auto& n) {
             auto page = std::make_unique<merova::HomePage>();
             merova::HomePage* home = page.get();
             n.replace(std::move(page));
             QApplication::processEvents();
             const merova::Languages& texts = merova::Languages::of(home);
             merova::SnackBar::show(
                 home, texts.addedToWall(), texts.openWall(), [] {}, 60000);
         }},
    };
    // The program's name and six arguments make seven. The size is tested first, so arguments[5],
    // the page, is read just when it exists; an unknown page ends here too, which lets at() below
    // find its key.
    if (arguments.size() != 7 || openers.count(arguments[5]) == 0) {
        std::fprintf(stderr,
                     "usage: page_screenshot API_BASE TOKEN tr|en ASSETS_FOLDER "
                     "login|login-errors|settings|about|drawer|personal-data|progress|network|snack-bar "
                     "OUT.png\n");
        return 2;
    }
    merova::AppContext context;
    QTemporaryDir store;
    merova::SecureStorageHelper::initialize(store.path());
    merova::SecureStorageHelper::saveValue(merova::StoreKeys::userToken, arguments[2]);
    merova::SecureStorageHelper::saveValue(merova::StoreKeys::selectedLanguageCode, arguments[3]);
    merova::AppConstants::baseUrl = arguments[1];
    merova::AppConstants::languageCode = arguments[3];
    merova::AppAssets::setRoot(arguments[4]);
    merova::LocalizationScope::instance().setLocale(QLocale(arguments[3]));

    // Declared after the context and the store, so it and its pages are destroyed before them.
    merova::Navigator navigator;
    navigator.resize(1280, 720);
    navigator.show();
    openers.at(arguments[5])(navigator);

    QElapsedTimer clock;
    clock.start();
    // Time alone ends the wait: an answer that takes longer than three seconds is missing from the
    // picture. Each call handles what is pending for up to about 50 ms, so a pass begun at 2990 ms
    // can end near 3040.
    while (clock.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // grab() draws the navigator and its child widgets rather than copying the screen, and save()
    // picks the format from the file name's suffix.
    return navigator.grab().save(arguments[6]) ? 0 : 1;
}
