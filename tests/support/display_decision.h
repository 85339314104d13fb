#pragma once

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
