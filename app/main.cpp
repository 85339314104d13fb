#include "engine/engine.h"
#include "engine/network_reachability.h"
#include "engine/url_launcher.h"
#include "engine/window_manager.h"
#include "helpers/secure_storage_helper.h"
#include "languages/localization_scope.h"
#include "my_app.h"
#include "state/app_context.h"
#include "utilities/app_assets.h"
#include "utilities/deferred_start.h"
#include "utilities/deployment_settings.h"
#include "utilities/window_preparation.h"
#include "widgets/connectivity_helper.h"
#include "widgets/external_links.h"
#include "widgets/video_plugins.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include <clocale>
#include <cstdio>

namespace {

// A failed start ends the program. The reason goes to stderr for scripts and, for a user who started
// the program without a console, into a message box as well; MEROVA_NO_ERROR_DIALOG leaves the box
// out where nobody is there to close it (unattended runs, tests).
bool fail(const QString& message) {
    std::fprintf(stderr, "merova: %s\n", qPrintable(message));
    if (!qEnvironmentVariableIsSet("MEROVA_NO_ERROR_DIALOG") &&
        qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox box(QMessageBox::Critical, merova::WindowPreparation::kWindowTitle, message,
                        QMessageBox::Ok);
        // The box is the only visible window: its closing must not end the program before the host
        // does so with its failure code.
        box.setAttribute(Qt::WA_QuitOnClose, false);
        box.exec();
    }
    return false;
}

} // namespace

// The application's entry, called by the engine once the host's window and plug-ins are ready.
extern "C" Q_DECL_EXPORT bool merova_app_main(merova::Engine* engine) {
    using namespace merova;
    if (!engine || !QCoreApplication::instance())
        return fail(QStringLiteral("The application needs a running engine."));
    // Everything the screens share; the root takes it over once the start-up steps have run.
    auto context = std::make_unique<AppContext>();
    AppAssets::setRoot(engine->project().assetsPath);
    LocalizationScope::instance().setQtTranslationsFolder(
        QFileInfo(engine->project().appLibraryPath).dir().filePath(QStringLiteral("translations")));

    // libmpv works only with C number formatting; QApplication has set the locale from the environment.
    std::setlocale(LC_NUMERIC, "C");

    QString error;
    const auto settings = DeploymentSettings::load(QCoreApplication::applicationDirPath(), &error);
    if (!settings)
        return fail(error);
    settings->apply();
    if (auto* reachability = engine->registrar().find<NetworkReachability>()) {
        reachability->setServiceHost(QUrl(settings->baseUrl()).host());
        ConnectivityHelper::setReachability(reachability);
    }
    if (auto* launcher = engine->registrar().find<UrlLauncher>())
        ExternalLinks::setLauncher(launcher);
    VideoPlugins::instance().use(engine->registrar());

    if (!SecureStorageHelper::initialize())
        return fail(QStringLiteral("The local store cannot be opened."));
    startAfterFirstFrame(*engine, SecureStorageHelper::store());
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { SecureStorageHelper::flush(); });

    if (auto* windowManager = engine->registrar().find<WindowManager>()) {
        windowManager->ensureInitialized();
        WindowPreparation::run(*windowManager);
    }

    engine->setApplication(std::make_unique<MyApp>(*engine, std::move(context)));
    return true;
}
