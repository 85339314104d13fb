/*
 * Puts the application's global services into a known state for window tests and takes them down
 * again. SetUp runs on top of the base fixture's, and TearDown undoes things before the base ends
 * the application context.
 */
#include "sim_window_fixture.h"

#include "engine/video_player.h"
#include "languages/localization_scope.h"
#include "plugins/video_player/mpv_video_player_library.h"
#include "services/clip_download.h"
#include "state/app_context.h"
#include "utilities/app_assets.h"
#include "utilities/app_constants.h"
#include "widgets/connectivity_helper.h"
#include "widgets/video_plugins.h"

#include "support/wait.h"

#include <QLocale>
#include <QStandardPaths>

#include <memory>

namespace merova::test {

void SimWindowTest::SetUp() {
    SimClientTest::SetUp();
    QStandardPaths::setTestModeEnabled(true);
    AppConstants::languageCode = QStringLiteral("en");
    LocalizationScope::instance().setLocale(QLocale(QLocale::English));
    ConnectivityHelper::setReachability(&m_reachability);
    // Both outputs are "null", so the real library decodes without a window or a sound device.
    m_registrar.registerPlugin(QString::fromLatin1(kVideoPlayerPlugin),
                               std::make_unique<MpvVideoPlayerLibrary>(
                                   MpvPlayer::Outputs{QStringLiteral("null"), QStringLiteral("null")}));
    VideoPlugins::instance().use(m_registrar);
    AppAssets::setRoot(qEnvironmentVariable("MEROVA_SOURCE_DIR") + QStringLiteral("/assets"));
}

void SimWindowTest::TearDown() {
    AppContext::instance().clipDownloads().cancelAll();
    // The helper was given the address of a fixture member, so it must let go before the fixture
    // is destroyed.
    ConnectivityHelper::setReachability(nullptr);
    closeWindows();
    // Lets the players' disposal run before the context goes.
    waitUntil([] { return false; }, 200);
    SimClientTest::TearDown();
}

} // namespace merova::test
