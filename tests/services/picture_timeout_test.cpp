/*
 * Starts picture loads against a local server that leaves them unfinished and checks that a
 * lowered timeout ends them. Both tests run once for each stalled response, set as the server's
 * default in SetUp. Each one waits for the client to report an end, then checks that no picture
 * came of it.
 */
#include "recording_server.h"

#include "languages/localization_scope.h"
#include "utilities/app_constants.h"
#include "widgets/drawer_menu.h"
#include "widgets/thumbnail_loader.h"

#include "support/wait.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace merova {
namespace {

using testing::CannedResponse;
using testing::RecordingServer;

constexpr std::chrono::milliseconds kLoweredTimeout(300);
// Far below the default limit: only the lowered one can end a request within it.
constexpr int kWaitMs = 10000;

struct StalledServer {
    const char* name;
    CannedResponse response;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StalledServer.
void PrintTo(const StalledServer& server, std::ostream* os) {
    *os << server.name;
}

// Pictures come from a server that takes every request and never answers, or goes quiet in the
// middle of the picture.
class PictureTimeoutTest : public ::testing::TestWithParam<StalledServer> {
protected:
    void SetUp() override {
        AppConstants::resetForTests();
        AppConstants::languageCode = QStringLiteral("en");
        // A default response is not used up as a queued one is, so a repeated request would stall
        // too.
        m_server.setDefaultResponse(GetParam().response);
    }
    void TearDown() override {
        AppConstants::resetForTests();
    }

    QUrl pictureUrl(const QString& name) const { return QUrl(m_server.baseUrl() + name); }

    RecordingServer m_server;
};

TEST_P(PictureTimeoutTest, ThumbnailFailsAndFreesItsSlot) {
    QTemporaryDir cacheFolder;
    ASSERT_TRUE(cacheFolder.isValid());
    ThumbnailLoader loader(cacheFolder.path(), nullptr);
    loader.setTransferTimeout(kLoweredTimeout);
    const QUrl url = pictureUrl(QStringLiteral("camera-1.jpg"));
    loader.setWanted({url});
    EXPECT_TRUE(test::waitUntil([&] { return loader.hasFailed(url); }, kWaitMs));
    EXPECT_EQ(loader.runningRequests(), 0);
    EXPECT_FALSE(loader.pixmap(url).has_value());
}

TEST_P(PictureTimeoutTest, ProfilePhotoSettlesWithoutAPicture) {
    // Set before the drawer is built, because its constructor is handed only the parent and the
    // timeout.
    AppConstants::userProfilePhotoUrl = pictureUrl(QStringLiteral("photo.png")).toString();
    DrawerMenu drawer(nullptr, kLoweredTimeout);
    QSignalSpy settled(&drawer, &DrawerMenu::photoSettled);
    EXPECT_TRUE(test::waitUntil([&] { return settled.count() > 0; }, kWaitMs));
    EXPECT_TRUE(drawer.photo().isNull());
    // One recorded request means the drawer reached the server and had not asked again after the
    // timeout.
    EXPECT_EQ(m_server.requests().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    StalledServers, PictureTimeoutTest,
    ::testing::Values(StalledServer{"Silent", CannedResponse::silence()},
                      StalledServer{"StallsMidPicture",
                                    CannedResponse::stallAfter(QByteArray("\x89PNG\r\n\x1a\n", 8))}),
    [](const ::testing::TestParamInfo<StalledServer>& info) { return std::string(info.param.name); });

} // namespace
} // namespace merova
