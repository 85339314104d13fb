#pragma once

#include <cstdlib>
#include <string_view>

namespace merova::test {

// What a test program does about the display before it starts its tests. A test that needs a
// display and finds none is skipped on a developer's machine, but fails under continuous
// integration, where a skip would hide that the test never ran.
enum class DisplayDecision { Run, Skip, Fail };

struct DisplayEnvironment {
    bool testNeedsDisplay = false;
    bool displayPresent = false;
    bool underCi = false;
};

DisplayDecision decideDisplay(const DisplayEnvironment& environment);

// The value of the CI variable marks a continuous integration run unless it is empty, "0" or
// "false" (in any case); nullptr stands for an unset variable.
bool ciValueMeansCi(const char* value);

// Reads MEROVA_TEST_NEEDS_DISPLAY, DISPLAY, WAYLAND_DISPLAY and CI.
DisplayEnvironment currentDisplayEnvironment();

} // namespace merova::test

// Skips the current test with the reason on a developer's machine; under continuous integration the
// missing prerequisite fails it instead.
#define MEROVA_SKIP_OR_FAIL_UNDER_CI(reason)                                                                 \
    do {                                                                                                     \
        if (::merova::test::ciValueMeansCi(std::getenv("CI")))                                               \
            FAIL() << "under CI this test must run: " << reason;                                             \
        GTEST_SKIP() << reason;                                                                              \
    } while (false)
