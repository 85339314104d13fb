/*
 * Tests the placement arithmetic on plain rectangles, then the window manager on a real widget.
 * Sizes go in as outer sizes, frame included, while a QWidget stores its client size, so the frame
 * margins are taken off on the way in and added again for checking. Those margins come from the
 * platform window: the fixture has it created up front, and one test leaves it until show to cover
 * the late case. The widget belongs to the test, and the manager must cope with its deletion.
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

TEST(CenteredRectTest, CentresInTheVisibleAreaAndKeepsOversizedWindowsReachable) {
    struct Case {
        QSize window;
        QRect area;
        QRect expected;
    };
    // The offset is half the free space added to the area's corner: (1920 - 1280) / 2 = 320 and
    // (1040 - 720) / 2 = 160. The axes are handled separately. A window larger than the area would
    // get a negative offset, (1366 - 1600) / 2 = -117, and is held at the area's edge so that its
    // title bar stays on screen. The last row is too tall only: x is 100 + 183 = 283, y stays 50.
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

TEST(FramePlacementTest, OuterSizesLoseTheFrameAndTheFrameIsCentred) {
    struct Case {
        const char* name;
        QSize outer;
        // Margins are in Qt's order: left, top, right, bottom.
        QMargins frame;
        QRect area;
        QSize expectedClient;
        QRect expectedCentredClient;
    };
    // In the second row the client is 1280 - 16 = 1264 by 720 - 39 = 681. The frame is centred at
    // (43, 4) and the client starts 8 and 31 further in, at (51, 35). An outer size smaller than
    // its frame gives an empty client size, never a negative one.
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
        // Centring works on the outer rectangle; the client rectangle is derived from it
        // afterwards. Centring the client directly would be off whenever the margins are uneven.
        const QRect frame = centeredRect(c.outer, c.area);
        EXPECT_EQ(clientRectForFrame(frame, c.frame), c.expectedCentredClient) << c.name;
        // Putting the frame back must give the outer rectangle again. This cannot hold for a
        // client held at zero: 0 plus margins of 16 by 39 is more than the outer 10 by 10.
        if (!c.expectedClient.isEmpty()) {
            EXPECT_EQ(clientRectForFrame(frame, c.frame).marginsAdded(c.frame), frame) << c.name;
        }
    }
}

// Gives each test a fresh, still hidden widget whose platform window already exists.
class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = std::make_unique<QWidget>();
        m_registrar = std::make_unique<PluginRegistrar>(m_window.get());
        registerWindowManagerPlugin(*m_registrar);
        m_manager = m_registrar->find<WindowManager>();
        ASSERT_NE(m_manager, nullptr);
        // Creates the platform window without showing it. outerSize depends on this, as
        // windowHandle would otherwise be null.
        m_manager->ensureInitialized();
    }

    // Sizes given to the plug-in are outer sizes; the widget's own size is its client area.
    QSize outerSize() const { return m_window->size().grownBy(m_window->windowHandle()->frameMargins()); }

    // Declared first so that it is destroyed last, after the registrar that was given its address.
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<PluginRegistrar> m_registrar;
    // Borrowed from the registrar and valid as long as that lives.
    WindowManager* m_manager = nullptr;
};

TEST_F(WindowManagerTest, TheOffscreenPlatformDrawsAFrameSoOuterAndClientSizesDiffer) {
    // The tests below would not tell outer from client sizes without a frame.
    ASSERT_NE(m_window->windowHandle(), nullptr);
    EXPECT_FALSE(m_window->windowHandle()->frameMargins().isNull());
}

TEST_F(WindowManagerTest, MinimumSizeAllowsGrowingButNotShrinking) {
    m_manager->setSize(QSize(640, 400));
    EXPECT_EQ(outerSize(), QSize(640, 400));

    // Raising the minimum above the current 640 by 400 must enlarge the window at once, not just
    // limit later calls.
    m_manager->setMinimumSize(QSize(1280, 720));
    EXPECT_EQ(outerSize(), QSize(1280, 720));

    m_manager->setSize(QSize(800, 600));
    EXPECT_EQ(outerSize(), QSize(1280, 720));
    // Width and height are limited separately: 1000 is raised to 1280 while 900 is kept.
    m_manager->setSize(QSize(1000, 900));
    EXPECT_EQ(outerSize(), QSize(1280, 900));
    m_manager->setSize(QSize(1600, 1000));
    EXPECT_EQ(outerSize(), QSize(1600, 1000));
}

TEST_F(WindowManagerTest, PreparationThenReadyStepShowsTheWindowCentredWithItsTitle) {
    // Starts maximized, so that the later size and position take effect only if the state is
    // really left first.
    m_window->setWindowState(Qt::WindowMaximized);
    m_manager->setTitleBarNormal();
    m_manager->leaveFullScreenMaximizedMinimized();
    m_manager->setSize(QSize(400, 300));
    m_manager->centerOnCursorScreen();
    // The minimum equals the size already set, so it must not move or enlarge the centred window.
    m_manager->setMinimumSize(QSize(400, 300));
    m_manager->setSkipTaskbar(false);
    m_manager->show();
    m_manager->focus();
    m_manager->setTitle(QStringLiteral("Merova AI"));

    // Tests the one flag, because showing and focusing may add others such as the active state.
    EXPECT_EQ(m_window->windowState() & Qt::WindowMaximized, Qt::WindowNoState);
    // Showing is asynchronous; the frame geometry is read only after the window has been exposed.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get(), 5000));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_manager->title(), QStringLiteral("Merova AI"));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Merova AI"));
    EXPECT_EQ(m_window->frameGeometry().size(), QSize(400, 300));
    EXPECT_EQ(outerSize(), QSize(400, 300));

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = m_window->frameGeometry();
    // One pixel of tolerance covers the rounding in the offset and in QRect::center for even
    // sizes.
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
    // Proves the premise: no platform window exists yet, so the calls below cannot know the frame.
    ASSERT_EQ(window.windowHandle(), nullptr);

    manager->setSize(QSize(400, 300));
    manager->centerOnCursorScreen();
    manager->setMinimumSize(QSize(400, 300));
    manager->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    const QMargins margins = window.windowHandle()->frameMargins();
    ASSERT_FALSE(margins.isNull());

    // Polls, because the correction for the frame can come some time after the window is exposed.
    MEROVA_TRY_COMPARE(window.size().grownBy(window.windowHandle()->frameMargins()), QSize(400, 300), 5000);
    // The minimum must be corrected too. Left at 400 by 300 for the client, it would force the
    // outer window to be larger than was asked for.
    EXPECT_EQ(window.minimumSize(), QSize(400, 300).shrunkBy(margins));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // geometry leaves the frame out, so the margins are added before the centres are compared.
    const QRect frame = window.geometry().marginsAdded(margins);
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1) << frame.x();
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1) << frame.y();

    // Once the frame is known, later sizes use it directly.
    manager->setSize(QSize(500, 400));
    EXPECT_EQ(window.size().grownBy(margins), QSize(500, 400));
}

// Includes a window that is maximized and minimized at once: clearing one flag alone would leave
// the other set.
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
    // A minimized widget still counts as visible in Qt, so calling the widget's own show is not
    // enough to bring it back.
    m_window->setWindowState(Qt::WindowMinimized);
    m_manager->show();
    EXPECT_FALSE(m_window->isMinimized());
    EXPECT_TRUE(m_window->isVisible());
}

TEST_F(WindowManagerTest, NormalTitleBarAndTaskBarEntryKeepAShownWindowShown) {
    // Starts with both properties the calls below must undo: no frame, and the Tool type in place
    // of a normal window.
    m_window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    m_window->show();

    // Changing window flags hides a shown widget in Qt, so the manager has to show it again. The
    // same goes for setSkipTaskbar below.
    m_manager->setTitleBarNormal();
    EXPECT_FALSE(m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(m_window->isVisible());

    m_manager->setSkipTaskbar(false);
    // windowType gives the type bits alone, so this shows Tool was replaced by Window.
    EXPECT_EQ(m_window->windowType(), Qt::Window);
    EXPECT_TRUE(m_window->isVisible());
}

TEST_F(WindowManagerTest, DoesNothingOnceTheWindowIsGone) {
    // Deletes the widget while the registrar and the manager live on. The manager has to notice
    // this, since a plain pointer to the widget would dangle in the calls below.
    m_window.reset();
    m_manager->setSize(QSize(10, 10));
    m_manager->centerOnCursorScreen();
    m_manager->show();
    m_manager->setTitle(QStringLiteral("x"));
    // Without a window the title is empty; the "x" set just before is not remembered.
    EXPECT_TRUE(m_manager->title().isEmpty());
}

} // namespace
} // namespace merova
