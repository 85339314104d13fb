#include "engine/window_manager.h"
#include "plugins/registration.h"
#include "plugins/window_manager/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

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

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = std::make_unique<QWidget>();
        m_registrar = std::make_unique<PluginRegistrar>(m_window.get());
        registerWindowManagerPlugin(*m_registrar);
        m_manager = m_registrar->find<WindowManager>();
        ASSERT_NE(m_manager, nullptr);
        m_manager->ensureInitialized();
    }

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<PluginRegistrar> m_registrar;
    WindowManager* m_manager = nullptr;
};

TEST_F(WindowManagerTest, MinimumSizeAllowsGrowingButNotShrinking) {
    m_manager->setSize(QSize(640, 400));
    EXPECT_EQ(m_window->size(), QSize(640, 400));

    m_manager->setMinimumSize(QSize(1280, 720));
    EXPECT_EQ(m_window->size(), QSize(1280, 720));

    m_manager->setSize(QSize(800, 600));
    EXPECT_EQ(m_window->size(), QSize(1280, 720));
    m_manager->setSize(QSize(1000, 900));
    EXPECT_EQ(m_window->size(), QSize(1280, 900));
    m_manager->setSize(QSize(1600, 1000));
    EXPECT_EQ(m_window->size(), QSize(1600, 1000));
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
    EXPECT_EQ(m_window->size(), QSize(400, 300));

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = m_window->frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1) << frame.x();
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1) << frame.y();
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
    EXPECT_FALSE(m_window->isMinimized());
    EXPECT_TRUE(m_window->isVisible());
}

TEST_F(WindowManagerTest, NormalTitleBarAndTaskBarEntryKeepAShownWindowShown) {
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
    m_window.reset();
    m_manager->setSize(QSize(10, 10));
    m_manager->centerOnCursorScreen();
    m_manager->show();
    m_manager->setTitle(QStringLiteral("x"));
    EXPECT_TRUE(m_manager->title().isEmpty());
}

} // namespace
} // namespace merova
