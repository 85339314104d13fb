/*
 * Settles whether there is a display before any Qt object exists, then starts Qt and GoogleTest
 * and returns the result of the tests.
 */
#include "support/display_decision.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv) {
    switch (merova::test::decideDisplay(merova::test::currentDisplayEnvironment())) {
    case merova::test::DisplayDecision::Run:
        break;
    case merova::test::DisplayDecision::Skip:
        std::puts("no display: skipped");
        return 77;
    case merova::test::DisplayDecision::Fail:
        std::fputs("no display: this test needs an X11 or Wayland display (DISPLAY and WAYLAND_DISPLAY are "
                   "unset), and CI is set, so it fails instead of being skipped; run it under xvfb-run\n",
                   stderr);
        return 1;
    }
    // On Unix this constructor sets the locale from the environment, so the LC_NUMERIC call has to
    // come after it.
    QApplication app(argc, argv);
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
