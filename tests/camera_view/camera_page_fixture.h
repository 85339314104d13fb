#pragma once

// The world a camera page test runs in: a signed-in store, a camera service on 127.0.0.1, English
// texts, a reachable network, fake players and a 1280x800 window with a navigator.

#include "engine/plugin_registrar.h"
#include "screens/camera_view/camera_detail_page.h"
#include "widgets/navigator.h"

#include "support/fake_reachability.h"
#include "support/fake_video_player.h"
#include "support/http_server.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace merova::test {

inline const std::string kStreamRoute = "GET /api/v1/Stream/cam-1";
inline const std::string kTotalRangeRoute = "GET /api/v1/Stream/GetRecordedDvrInfo/cam-1";
inline const std::string kDayRangesRoute = "GET /api/v1/Stream/RecordedDvrRanges/cam-1";
inline const std::string kMonitoringRoute = "GET /api/v1/Stream/StreamMonitoringInfo/cam-1";
inline const std::string kClipListRoute = "GET /api/v1/Stream/DownloadRequest/cam-1";

// A successful answer of the service carrying the given model.
CannedAnswer ok(nlohmann::json model);

class CameraPageFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Activates the window and waits for it, so that key presses reach the focused widget.
    [[nodiscard]] bool activateWindow();

    // Answers the record of camera "cam-1": a live stream named "Gate".
    void answerLiveCamera();

    // Pushes the camera page over the navigator's blank root; it loads on its own.
    CameraDetailPage* openPage(const QString& id = QStringLiteral("cam-1"));

    // Presses a key on whatever holds the focus.
    static void pressKey(Qt::Key pressed, int times = 1);

    QTemporaryDir m_storeDir;
    CannedHttpServer m_service;
    FakeReachability m_reachability;
    PluginRegistrar m_registrar;
    FakeVideoPlayerLibrary* m_library = nullptr;
    QWidget m_window;
    QPointer<Navigator> m_navigator;
};

} // namespace merova::test
