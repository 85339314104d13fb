#pragma once

#include "sim_process.h"

#include "plugins/video_player/mpv_player.h"
#include "plugins/video_player/mpv_video_player_library.h"
#include "state/camera_view/camera_detail_page_state.h"
#include "state/command_dialogs.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace merova::test {

// Answers no to every question and shows no message: the flows under test ask the user nothing.
class NoDialogs final : public CommandDialogs {
public:
    QCoro::Task<bool> confirm(QString, QString, QString, QString) override { co_return false; }
    void inform(QString, QString, QString) override {}
};

// A player of the real library that decodes without showing or sounding anything.
std::unique_ptr<MpvPlayer> headlessPlayer();

// A test of the client against merova-sim: the service on a port of its own (in the time zone
// SimProcess::start() puts the test into), the application's settings pointed at it and its store
// in a folder of its own. The settings are reset before and after every test.
class SimClientTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the service with the arguments, points the application at it and opens an empty store;
    // m_client then speaks to the service. Fails the test when any of it cannot be had.
    void startService(const QStringList& arguments = {});
    // Signs in as the demo account and keeps its token (m_token) in the store, as "Remember Me" does.
    void signIn();

    SimProcess m_sim;
    QTemporaryDir m_store;
    std::unique_ptr<httplib::Client> m_client;
    std::string m_token;
};

// A test whose views play the service's streams for real with headless players.
class SimPlaybackTest : public SimClientTest {
protected:
    // The service started with the arguments, signed in, and the player library loading.
    void startSignedIn(const QStringList& arguments = {});

    // The camera's view on a headless player (m_player), started and through its loading sequence
    // within `waitMs`; the test fails (and goes on) when the sequence did not end in time.
    std::unique_ptr<CameraDetailPageState> loadCameraView(
        const QString& camera, int waitMs,
        CameraViewTimings timings = {std::chrono::milliseconds(15000), std::chrono::milliseconds(10000),
                                     std::chrono::milliseconds(300)});

    MpvVideoPlayerLibrary m_library;
    NoDialogs m_dialogs;
    MpvPlayer* m_player = nullptr;
};

} // namespace merova::test
