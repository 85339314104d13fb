// The main path by the keyboard alone against merova-sim: the real screens on a navigator, real HTTP
// to the local service and real libmpv (decoding without showing anything). Every key goes to the
// widget that has the focus; every step waits for the focus on the widget it expects, on the page
// on top (the pages below keep widgets that once had the focus), with a bounded number of Tab
// presses or a bounded wait.

#include "sim_window_fixture.h"

#include "helpers/secure_storage_helper.h"
#include "screens/camera_view/camera_detail_page.h"
#include "screens/camera_view/camera_video_card.h"
#include "screens/camera_view/clips_table.h"
#include "screens/home_page.h"
#include "screens/login_page.h"
#include "screens/splash_page.h"
#include "screens/watch_clip_screen.h"
#include "services/clip_download.h"
#include "state/app_context.h"
#include "state/camera_view/timeline_widget_state.h"
#include "widgets/camera_grid.h"
#include "widgets/camera_view/timeline/timeline_widget.h"
#include "widgets/drawer_menu.h"
#include "widgets/navigator.h"

#include "support/wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace merova {
namespace {

constexpr int kWaitMs = 30000;
constexpr int kMostTabs = 80;
const QString kCamera = QStringLiteral("cam-entrance");

using WidgetTest = std::function<bool(QWidget*)>;

template <class Page> Page* pageOnTop(Navigator& navigator) {
    return qobject_cast<Page*>(navigator.currentPage());
}

// The focused widget when the test accepts it: shown, and on the page on top.
bool focusIs(Navigator& navigator, const WidgetTest& wanted) {
    QWidget* focused = QApplication::focusWidget();
    QWidget* top = navigator.currentPage();
    return focused && top && focused->isVisible() && (focused == top || top->isAncestorOf(focused)) &&
           wanted(focused);
}

WidgetTest is(const QWidget* widget) {
    return [widget](QWidget* focused) { return focused == widget; };
}

WidgetTest named(const QString& objectName, const QWidget* within) {
    return [objectName, within](QWidget* focused) {
        return focused->objectName() == objectName && within->isAncestorOf(focused);
    };
}

// A key to the widget with the focus (the window when none has it), as the system would send it.
void press(Navigator& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : &window, key, modifiers);
}

// Presses Tab until the focus is on a widget the test accepts; false when it never came there.
bool tabTo(Navigator& window, const WidgetTest& wanted) {
    for (int i = 0; i < kMostTabs; ++i) {
        if (test::waitUntil([&] { return focusIs(window, wanted); }, 50))
            return true;
        press(window, Qt::Key_Tab);
    }
    return focusIs(window, wanted);
}

class KeyboardFlowTest : public test::SimWindowTest {
protected:
    void SetUp() override {
        SimWindowTest::SetUp();
        startService();
    }
    void closeWindows() override { m_window.reset(); }

    std::vector<std::string> requests() const {
        const auto answer = m_client->Get("/admin/requests");
        if (!answer || answer->status != 200)
            return {};
        return nlohmann::json::parse(answer->body).get<std::vector<std::string>>();
    }
    bool wasAsked(const std::string& prefix) const {
        for (const std::string& request : requests())
            if (request.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    void startWindow() {
        m_window = std::make_unique<Navigator>();
        m_window->resize(1280, 800);
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get(), kWaitMs));
        m_window->replace(std::make_unique<SplashPage>());
    }

    void signIn();
    CameraDetailPage* openCameraFromGrid();
    void playRecordedMinute(CameraDetailPage& page);
    void goLive(CameraDetailPage& page);
    void playFinishedClip(CameraDetailPage& page);
    void logOut();

    std::unique_ptr<Navigator> m_window;
};

void KeyboardFlowTest::signIn() {
    Navigator& window = *m_window;
    MEROVA_TRY_VERIFY(pageOnTop<LoginPage>(window) != nullptr, kWaitMs);
    auto* login = pageOnTop<LoginPage>(window);
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(tabTo(window, is(login->emailField())));
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(test::kDemoEmail));
    ASSERT_TRUE(tabTo(window, is(login->passwordField())));
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(test::kDemoPassword));
    ASSERT_TRUE(tabTo(window, is(login->loginButton())));
    press(window, Qt::Key_Return);
    MEROVA_TRY_VERIFY(pageOnTop<HomePage>(window) != nullptr, kWaitMs);
}

CameraDetailPage* KeyboardFlowTest::openCameraFromGrid() {
    Navigator& window = *m_window;
    auto* home = pageOnTop<HomePage>(window);
    EXPECT_NE(home, nullptr);
    if (!home)
        return nullptr;
    CameraGrid* grid = home->grid();
    MEROVA_TRY_VERIFY(!grid->tiles().isEmpty(), kWaitMs);
    EXPECT_TRUE(tabTo(window, is(grid)));
    press(window, Qt::Key_Home);
    for (int i = 0; i < grid->tiles().size() && grid->currentCameraId() != kCamera; ++i)
        press(window, Qt::Key_Right);
    EXPECT_EQ(grid->currentCameraId(), kCamera);
    press(window, Qt::Key_Return);
    MEROVA_TRY_VERIFY(pageOnTop<CameraDetailPage>(window) != nullptr, kWaitMs);
    auto* page = pageOnTop<CameraDetailPage>(window);
    if (!page)
        return nullptr;
    EXPECT_EQ(page->streamId(), kCamera);
    MEROVA_TRY_VERIFY(page->timeline() != nullptr && page->state().view().dvrDailyResponse.has_value(),
                      kWaitMs);
    MEROVA_TRY_VERIFY(page->state().isPlaying(), kWaitMs);
    return page;
}

// The timeline by Tab; the cursor back over the recordings to a minute recorded to its end (the
// live edge is still being written), then Enter.
void KeyboardFlowTest::playRecordedMinute(CameraDetailPage& page) {
    Navigator& window = *m_window;
    TimelineWidgetState& timeline = page.timeline()->state();
    // The strip measures its width on its first tick; the cursor needs it.
    MEROVA_TRY_VERIFY(timeline.momentAt(0).has_value(), kWaitMs);
    ASSERT_TRUE(tabTo(window, [&page](QWidget* focused) { return focused == page.timeline(); }));
    const QDateTime latest = QDateTime::currentDateTime().addSecs(-180);
    const auto playable = [&] {
        const QDateTime cursor = timeline.cursorMoment();
        return cursor.isValid() && cursor < latest && timeline.isRecorded(cursor) && timeline.cursorX();
    };
    // Back to the previous recording's start; at the first one, on to the next.
    bool back = true;
    for (int i = 0; i < 12 && !playable(); ++i) {
        const QDateTime before = timeline.cursorMoment();
        press(window, back ? Qt::Key_Left : Qt::Key_Right, Qt::ControlModifier);
        back = back && timeline.cursorMoment() != before;
    }
    const QDateTime moment = timeline.cursorMoment();
    ASSERT_TRUE(playable()) << moment.toString(Qt::ISODate).toStdString();
    ASSERT_EQ(m_client->Delete("/admin/requests")->status, 200);
    press(window, Qt::Key_Return);
    const std::string playlist = "GET /hls/" + kCamera.toStdString() + "/live-" +
                                 std::to_string(moment.toSecsSinceEpoch()) + "-3600.m3u8";
    MEROVA_TRY_VERIFY(wasAsked(playlist), kWaitMs);
    MEROVA_TRY_VERIFY(!page.state().isLiveMode(), kWaitMs);
}

void KeyboardFlowTest::goLive(CameraDetailPage& page) {
    Navigator& window = *m_window;
    QPushButton* button = page.videoCard()->goLiveButton();
    MEROVA_TRY_VERIFY(button->isVisible(), kWaitMs);
    ASSERT_TRUE(tabTo(window, is(button)));
    press(window, Qt::Key_Space);
    MEROVA_TRY_VERIFY(page.state().isLiveMode(), kWaitMs);
    MEROVA_TRY_VERIFY(!button->isVisible(), kWaitMs);
}

// The clip list (K), then Tab alone to a finished clip's Play.
void KeyboardFlowTest::playFinishedClip(CameraDetailPage& page) {
    Navigator& window = *m_window;
    press(window, Qt::Key_K);
    ClipsTable* clips = nullptr;
    MEROVA_TRY_VERIFY((clips = page.findChild<ClipsTable*>()) && clips->isVisible() &&
                          clips->findChild<QToolButton*>(QStringLiteral("playClip")),
                      kWaitMs);
    ASSERT_NE(clips, nullptr);
    ASSERT_TRUE(tabTo(window, named(QStringLiteral("playClip"), clips)));
    press(window, Qt::Key_Space);
    MEROVA_TRY_VERIFY(pageOnTop<WatchClipScreen>(window) != nullptr, kWaitMs);
    press(window, Qt::Key_Escape);
    MEROVA_TRY_VERIFY(pageOnTop<CameraDetailPage>(window) == &page, kWaitMs);
}

// Escape out of the camera view (a first one may close its panel), then the drawer from the menu
// button and its Log out entry.
void KeyboardFlowTest::logOut() {
    Navigator& window = *m_window;
    for (int i = 0; i < 3 && !pageOnTop<HomePage>(window); ++i) {
        press(window, Qt::Key_Escape);
        test::waitUntil([&] { return pageOnTop<HomePage>(window) != nullptr; }, 2000);
    }
    MEROVA_TRY_VERIFY(pageOnTop<HomePage>(window) != nullptr, kWaitMs);
    auto* home = pageOnTop<HomePage>(window);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(tabTo(window, is(home->menuButton())));
    press(window, Qt::Key_Space);
    MEROVA_TRY_VERIFY(home->drawer() != nullptr && home->drawer()->isVisible(), kWaitMs);
    ASSERT_TRUE(tabTo(window, named(QStringLiteral("drawerLogout"), home->drawer())));
    press(window, Qt::Key_Space);
    MEROVA_TRY_VERIFY(pageOnTop<LoginPage>(window) != nullptr, kWaitMs);
    EXPECT_FALSE(SecureStorageHelper::getValue(StoreKeys::userToken));
}

TEST_F(KeyboardFlowTest, SignInRecordingGoLiveClipAndLogOut) {
    startWindow();
    ASSERT_NO_FATAL_FAILURE(signIn());
    CameraDetailPage* page = openCameraFromGrid();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(playRecordedMinute(*page));
    ASSERT_NO_FATAL_FAILURE(goLive(*page));
    ASSERT_NO_FATAL_FAILURE(playFinishedClip(*page));
    ASSERT_NO_FATAL_FAILURE(logOut());
}

} // namespace
} // namespace merova
