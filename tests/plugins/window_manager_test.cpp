/*
 * Checks how windows are sized and placed, first as plain geometry, then on a real QWidget. The
 * geometry tests feed tables of sizes, frames and screen areas to the placement functions and need
 * no window. The window tests reach the WindowManager through a PluginRegistrar built on the
 * widget, pass it outer sizes, and read the result back as client size plus frame margins. Those
 * margins exist only once there is a platform window, so the fixture initialises the manager
 * first, while one test leaves that out to cover a size corrected after show().
 */
#include "engine/window_manager.h"
#include "plugins/registration.h"
#include "plugins/window_manager/window_placement.h"

#include "support/wait.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace merova {
namespace {

// Each expected corner is the area's origin plus half the spare room, rounded down: 1920 - 1281
// leaves 639, so x is 319. Where the window is larger than the area, the spare room counts as zero
// in that direction only, which keeps the top-left corner in view: 1000 x 900 in 1366 x 728 at
// (100, 50) gives x = 100 + 183 and y = 50.
TEST(CenteredRectTest, CentresInTheVisibleAreaAndKeepsOversizedWindowsReachable) {
    struct Case {
        QSize window;
        QRect area;
        QRect expected;
    };
    const Case cases[] = {
        {{1280, 720}, {0, 0, 1920, 1040}, {320, 160, 1280, 720}},
        {{1280, 720}, {0, 40, 1920, 1040}, {320, 200, 1280, 720}},       // task bar on top
        {{1280, 720}, {-1920, 0, 1920, 1080}, {-1600, 180, 1280, 720}},  // monitor left of primary
        {{1280, 720}, {1920, -200, 2560, 1400}, {2560, 140, 1280, 720}}, // monitor above-right
        {{1281, 721}, {0, 0, 1920, 1080}, {319, 179, 1281, 721}},        // odd sizes round down
        {{1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {{1600, 900}, {0, 0, 1366, 728}, {0, 0, 1600, 900}},       // larger than the area
        {{1000, 900}, {100, 50, 1366, 728}, {283, 50, 1000, 900}}, // taller only
    };
    for (const Case& c : cases)
        EXPECT_EQ(centeredRect(c.window, c.area), c.expected)
            << c.window.width() << "x" << c.window.height() << " in " << c.area.x() << "," << c.area.y();
}

// The fixed minimum of 1280 x 720 at 200 % on a 2560 x 1400 screen is 1280 x 700 logical pixels of
// room: the window must fit, not hang 20 pixels below the screen.
TEST(SizeWithinAreaTest, TheMinimumAndTheFirstSizeNeverExceedTheVisibleArea) {
    struct Case {
        QRect area;
        QSize expected;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1040}, {1280, 720}},  // room enough: unchanged
        {{0, 0, 1280, 700}, {1280, 700}},   // 2560 x 1400 at 200 %, task bar taken
        {{0, 0, 1280, 720}, {1280, 720}},   // exactly the minimum
        {{0, 0, 1706, 933}, {1280, 720}},   // 2560 x 1400 at 150 %
        {{0, 40, 1024, 728}, {1024, 720}},  // a small screen at 100 %
        {{-1920, 0, 960, 540}, {960, 540}}, // 1920 x 1080 at 200 %, left of the primary
        {{}, {1280, 720}},                  // no screen known: as asked
    };
    // Width and height are limited separately, so a 1024 x 728 area cuts the width to 1024 and
    // leaves the height at 720. An empty area sets no limit instead of shrinking the size to
    // nothing.
    for (const Case& c : cases)
        EXPECT_EQ(sizeWithinArea(QSize(1280, 720), c.area), c.expected)
            << c.area.width() << "x" << c.area.height();
}

TEST(FramePlacementTest, OuterSizesLoseTheFrameAndTheFrameIsCentred) {
    struct Case {
        const char* name;
        QSize outer;
        QMargins frame;
        QRect area;
        QSize expectedClient;
        QRect expectedCentredClient;
    };
    // Second row traced: the outer 1280 x 720 is centred in 1366 x 728 at (43, 4). The client
    // starts inside the left and top margins, at 43 + 8 = 51 and 4 + 31 = 35, and its size loses
    // the margins of both sides: 1280 - 16 = 1264 and 720 - 39 = 681.
    const Case cases[] = {
        {"no frame", {1280, 720}, {}, {0, 0, 1920, 1040}, {1280, 720}, {320, 160, 1280, 720}},
        {"windows 10 frame, 1366x768 with task bar",
         {1280, 720},
         {8, 31, 8, 8},
         {0, 0, 1366, 728},
         {1264, 681},
         {51, 35, 1264, 681}},
        {"uneven frame", {400, 300}, {1, 20, 3, 5}, {100, 50, 800, 600}, {396, 275}, {301, 220, 396, 275}},
        {"frame wider than the outer size",
         {10, 10},
         {8, 31, 8, 8},
         {0, 0, 100, 100},
         {0, 0},
         {53, 76, 0, 0}},
        {"outer larger than the area",
         {1600, 900},
         {8, 31, 8, 8},
         {0, 0, 1366, 728},
         {1584, 861},
         {8, 31, 1584, 861}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clientSizeForFrame(c.outer, c.frame), c.expectedClient) << c.name;
        const QRect frame = centeredRect(c.outer, c.area);
        EXPECT_EQ(clientRectForFrame(frame, c.frame), c.expectedCentredClient) << c.name;
        // Adding the margins back gives the outer frame only where the client size was not held at
        // zero. For the 10 x 10 window the margins alone take 16 x 39, so the sum would be larger
        // than the frame it came from.
        if (!c.expectedClient.isEmpty()) {
            EXPECT_EQ(clientRectForFrame(frame, c.frame).marginsAdded(c.frame), frame) << c.name;
        }
    }
}

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = std::make_unique<QWidget>();
        m_registrar = std::make_unique<PluginRegistrar>(m_window.get());
        registerWindowManagerPlugin(*m_registrar);
        m_manager = m_registrar->find<WindowManager>();
        ASSERT_NE(m_manager, nullptr);
        // Gives the widget its platform window before it is shown. outerSize() and several tests
        // dereference windowHandle() at once, which would be null without this call.
        m_manager->ensureInitialized();
    }

    // Sizes given to the plug-in are outer sizes; the widget's own size is its client area.
    QSize outerSize() const { return m_window->size().grownBy(m_window->windowHandle()->frameMargins()); }

    // Declared before the registrar so that it is destroyed after it: the registrar was given a
    // plain pointer to this widget.
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<PluginRegistrar> m_registrar;
    WindowManager* m_manager = nullptr;
};

TEST_F(WindowManagerTest, TheOffscreenPlatformDrawsAFrameSoOuterAndClientSizesDiffer) {
    // The tests below would not tell outer from client sizes without a frame.
    ASSERT_NE(m_window->windowHandle(), nullptr);
    EXPECT_FALSE(m_window->windowHandle()->frameMargins().isNull());
}

// Within the offscreen screen (800 x 800): a minimum larger than the screen is the next test's.
TEST_F(WindowManagerTest, MinimumSizeAllowsGrowingButNotShrinking) {
    m_manager->setSize(QSize(400, 250));
    EXPECT_EQ(outerSize(), QSize(400, 250));

    m_manager->setMinimumSize(QSize(640, 360));
    EXPECT_EQ(outerSize(), QSize(640, 360));

    // The minimum holds for each dimension alone: 500 x 300 falls short in both, while 500 x 450
    // keeps its height and only the width is raised to 640.
    m_manager->setSize(QSize(500, 300));
    EXPECT_EQ(outerSize(), QSize(640, 360));
    m_manager->setSize(QSize(500, 450));
    EXPECT_EQ(outerSize(), QSize(640, 450));
    m_manager->setSize(QSize(780, 700));
    EXPECT_EQ(outerSize(), QSize(780, 700));
}

TEST_F(WindowManagerTest, AMinimumOrSizeLargerThanTheScreenShrinksToItsVisibleArea) {
    const QRect area = m_window->windowHandle()->screen()->availableGeometry();
    m_manager->setMinimumSize(area.size() + QSize(400, 300));
    const QSize minimum = m_window->minimumSize().grownBy(m_window->windowHandle()->frameMargins());
    EXPECT_EQ(minimum, area.size());
    m_manager->setSize(QSize(200, 100));
    EXPECT_EQ(outerSize(), area.size());
    // Nor does the size asked for at start.
    m_manager->setMinimumSize(QSize(100, 100));
    m_manager->setSize(area.size() + QSize(50, 50));
    EXPECT_EQ(outerSize(), area.size());
}

TEST_F(WindowManagerTest, PreparationThenReadyStepShowsTheWindowCentredWithItsTitle) {
    m_window->setWindowState(Qt::WindowMaximized);
    m_manager->setTitleBarNormal();
    m_manager->leaveFullScreenMaximizedMinimized();
    m_manager->setSize(QSize(400, 300));
    m_manager->centerOnCursorScreen();
    m_manager->setMinimumSize(QSize(400, 300));
    m_manager->setSkipTaskbar(false);
    m_manager->show();
    m_manager->focus();
    m_manager->setTitle(QStringLiteral("Merova AI"));

    EXPECT_EQ(m_window->windowState() & Qt::WindowMaximized, Qt::WindowNoState);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get(), 5000));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_manager->title(), QStringLiteral("Merova AI"));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Merova AI"));
    // frameGeometry() is Qt's own view of the framed window, while outerSize() adds the margins to
    // the client size; both must come to the size that was asked for.
    EXPECT_EQ(m_window->frameGeometry().size(), QSize(400, 300));
    EXPECT_EQ(outerSize(), QSize(400, 300));

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = m_window->frameGeometry();
    // One pixel of tolerance absorbs the halving of an odd remainder. In an area 800 pixels wide
    // the 400-pixel frame starts at 200, and both centres come to 399.
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1) << frame.x();
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1) << frame.y();
}

TEST(WindowManagerFrameTest, AFrameKnownOnlyOnceShownIsAppliedThen) {
    // No ensureInitialized: the platform window, and with it the frame, only exists once shown.
    QWidget window;
    PluginRegistrar registrar(&window);
    registerWindowManagerPlugin(registrar);
    auto* manager = registrar.find<WindowManager>();
    ASSERT_NE(manager, nullptr);
    // Guards the premise: with a platform window already there, the margins would be known and the
    // calls below would not have to wait for them.
    ASSERT_EQ(window.windowHandle(), nullptr);

    manager->setSize(QSize(400, 300));
    manager->centerOnCursorScreen();
    manager->setMinimumSize(QSize(400, 300));
    manager->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    const QMargins margins = window.windowHandle()->frameMargins();
    ASSERT_FALSE(margins.isNull());

    MEROVA_TRY_COMPARE(window.size().grownBy(window.windowHandle()->frameMargins()), QSize(400, 300), 5000);
    // The minimum was given as an outer size as well, so the widget must end up with it less the
    // frame. Left uncorrected, the framed window could not shrink to 400 x 300.
    EXPECT_EQ(window.minimumSize(), QSize(400, 300).shrunkBy(margins));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = window.geometry().marginsAdded(margins);
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1) << frame.x();
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1) << frame.y();

    // Once the frame is known, later sizes use it directly.
    manager->setSize(QSize(500, 400));
    EXPECT_EQ(window.size().grownBy(margins), QSize(500, 400));
}

TEST_F(WindowManagerTest, LeavesEveryEnlargedOrHiddenState) {
    for (const Qt::WindowStates state :
         {Qt::WindowStates(Qt::WindowFullScreen), Qt::WindowStates(Qt::WindowMaximized),
          Qt::WindowStates(Qt::WindowMinimized),
          Qt::WindowStates(Qt::WindowMaximized | Qt::WindowMinimized)}) {
        m_window->setWindowState(state);
        m_manager->leaveFullScreenMaximizedMinimized();
        EXPECT_EQ(m_window->windowState(), Qt::WindowNoState) << state.toInt();
    }
}

TEST_F(WindowManagerTest, ShowRestoresAMinimisedWindow) {
    m_window->show();
    m_window->setWindowState(Qt::WindowMinimized);
    m_manager->show();
    // Checked apart from visibility, because Qt counts a minimised window as visible too.
    EXPECT_FALSE(m_window->isMinimized());
    EXPECT_TRUE(m_window->isVisible());
}

TEST_F(WindowManagerTest, NormalTitleBarAndTaskBarEntryKeepAShownWindowShown) {
    // Changing the flags of a shown widget with setWindowFlags() hides it, so they are set before
    // show() here, and the manager calls below must leave the window visible again after their own
    // changes.
    m_window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    m_window->show();

    m_manager->setTitleBarNormal();
    EXPECT_FALSE(m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(m_window->isVisible());

    m_manager->setSkipTaskbar(false);
    EXPECT_EQ(m_window->windowType(), Qt::Window);
    EXPECT_TRUE(m_window->isVisible());
}

TEST_F(WindowManagerTest, DoesNothingOnceTheWindowIsGone) {
    // The registrar and the manager still exist and were built on this widget, so the calls below
    // have to notice that it is gone. The title set last must not come back either.
    m_window.reset();
    m_manager->setSize(QSize(10, 10));
    m_manager->centerOnCursorScreen();
    m_manager->show();
    m_manager->setTitle(QStringLiteral("x"));
    EXPECT_TRUE(m_manager->title().isEmpty());
}

} // namespace
} // namespace merova
