/*
 * Builds and takes down the setting that camera page tests share. SetUp starts the session and its
 * service, installs the fake network and video player, then makes a shown window whose navigator
 * has a blank root page. Tests give the service its answers first and call openPage afterwards,
 * because the page begins loading by itself. TearDown removes the global reachability hook and
 * deletes the navigator while the other members still exist.
 */
#include "camera_page_fixture.h"

#include "utilities/app_assets.h"
#include "widgets/connectivity_helper.h"
#include "widgets/video_plugins.h"

#include "support/english_session.h"
#include "support/wait.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace merova::test {

namespace {
constexpr int kActivationWaitMs = 10000;
}

CannedAnswer ok(nlohmann::json model) {
    return {
        200,
        nlohmann::json{{"success", true}, {"message", nullptr}, {"errorMessage", nullptr}, {"model", model}}
            .dump()};
}

void CameraPageFixture::SetUp() {
    ASSERT_TRUE(startEnglishSession(m_storeDir, m_service));
    ConnectivityHelper::setReachability(&m_reachability);
    auto library = std::make_unique<FakeVideoPlayerLibrary>();
    // The raw pointer has to be read before std::move hands the library to the registrar; tests
    // use it to reach the fakes.
    m_library = library.get();
    m_registrar.registerPlugin(QString::fromLatin1(kVideoPlayerPlugin), std::move(library));
    VideoPlugins::instance().use(m_registrar);
    AppAssets::setRoot(qEnvironmentVariable("MEROVA_SOURCE_DIR") + QStringLiteral("/assets"));

    m_window.resize(1280, 800);
    m_navigator = new Navigator(&m_window);
    m_navigator->resize(m_window.size());
    m_navigator->replace(std::make_unique<QWidget>());
    m_window.show();
}

void CameraPageFixture::TearDown() {
    ConnectivityHelper::setReachability(nullptr);
    delete m_navigator.data();
    waitUntil([] { return false; }, 20); // lets the disposal of the player run
}

bool CameraPageFixture::activateWindow() {
    m_window.activateWindow();
    return waitUntil([&] { return QApplication::activeWindow() == &m_window; }, kActivationWaitMs);
}

void CameraPageFixture::answerLiveCamera() {
    m_service.answer(kStreamRoute, ok({{"id", "cam-1"},
                                       {"liveStream",
                                        {{"streamUrl", "http://127.0.0.1:9/cam-1/live.m3u8"},
                                         {"displayName", "Gate"},
                                         {"streamStatus", 1}}}}));
}

CameraDetailPage* CameraPageFixture::openPage(const QString& id) {
    auto page = std::make_unique<CameraDetailPage>(id);
    CameraDetailPage* raw = page.get();
    m_navigator->pushDialogPage(std::move(page));
    return raw;
}

void CameraPageFixture::pressKey(Qt::Key pressed, int times) {
    for (int i = 0; i < times; ++i) {
        // The focus is looked up again for each press, because a key such as Tab may have moved
        // it.
        QWidget* focused = QApplication::focusWidget();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, pressed);
    }
}

} // namespace merova::test
