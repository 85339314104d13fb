/*
 * Brings up a running service, an application configured for it and a camera view ready to test,
 * in that order. Starting the service yields the client that signing in needs, and the saved token
 * comes before any view is loaded. The base URL is static, so it outlives a fixture unless reset.
 */
#include "sim_client_fixture.h"

#include "helpers/secure_storage_helper.h"
#include "utilities/app_constants.h"

#include "support/await_task.h"

namespace merova::test {

std::unique_ptr<MpvPlayer> headlessPlayer() {
    return std::make_unique<MpvPlayer>(MpvPlayer::Outputs{QStringLiteral("null"), QStringLiteral("null")});
}

void SimClientTest::SetUp() {
    AppConstants::resetForTests();
}

void SimClientTest::TearDown() {
    AppConstants::resetForTests();
}

void SimClientTest::startService(const QStringList& arguments) {
    ASSERT_TRUE(m_sim.start(arguments)) << m_sim.stderrText().toStdString();
    m_client = m_sim.client();
    AppConstants::baseUrl = m_sim.apiBase();
    ASSERT_TRUE(m_store.isValid());
    ASSERT_TRUE(SecureStorageHelper::initialize(m_store.path()));
}

void SimClientTest::signIn() {
    ASSERT_TRUE(m_client) << "the service is not started";
    const auto token = loginDemo(*m_client);
    ASSERT_TRUE(token);
    m_token = *token;
    SecureStorageHelper::saveValue(StoreKeys::userToken, QString::fromStdString(m_token));
}

void SimPlaybackTest::startSignedIn(const QStringList& arguments) {
    // A fatal assertion leaves only the function it is written in, so each helper is wrapped to
    // stop here too.
    ASSERT_NO_FATAL_FAILURE(startService(arguments));
    ASSERT_NO_FATAL_FAILURE(signIn());
    m_library.ensureInitialized();
}

std::unique_ptr<CameraDetailPageState> SimPlaybackTest::loadCameraView(const QString& camera, int waitMs,
                                                                       CameraViewTimings timings) {
    auto player = headlessPlayer();
    // Taken before the move empties `player`; the pointer is borrowed, and the next call replaces
    // it.
    m_player = player.get();
    auto state = std::make_unique<CameraDetailPageState>(camera, std::move(player), m_dialogs, Connectivity(),
                                                         std::move(timings));
    state->start();
    // Non-fatal because a fatal assertion cannot be used in a function that returns a value.
    EXPECT_TRUE(awaitTask(state->runLoadingSequence(), waitMs)) << "the view did not load";
    return state;
}

} // namespace merova::test
