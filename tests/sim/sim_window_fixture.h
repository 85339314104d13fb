#pragma once

#include "sim_client_fixture.h"

#include "engine/plugin_registrar.h"

#include "support/fake_reachability.h"

namespace merova::test {

// A test of the application's windows against merova-sim, in English, with the network reported up
// and the real player library decoding without showing anything: the pages play for real while
// their video surface is the plain black area of a build without a video output.
class SimWindowTest : public SimClientTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Closes the test's windows; runs on tear-down after the clip downloads are stopped and before
    // the players' disposal is let run.
    virtual void closeWindows() {}

    FakeReachability m_reachability;
    PluginRegistrar m_registrar;
};

} // namespace merova::test
