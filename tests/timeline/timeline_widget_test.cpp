// The DVR timeline's widget on the offscreen platform: clicks, drags, the wheel, keys and the hover
// text, then the camera page that makes a new timeline for every day's ranges. The zone is
// Europe/Istanbul; the width is set so that a minute is one pixel at zoom 1.

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "screens/camera_view/camera_bottom_bar.h"
#include "screens/camera_view/camera_detail_page.h"
#include "state/app_context.h"
#include "widgets/camera_view/date_button.h"
#include "widgets/camera_view/day_strip.h"
#include "widgets/camera_view/timeline/timeline_widget.h"
#include "widgets/theme/theme.h"

#include "../camera_view/camera_page_fixture.h"
#include "support/wait.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace merova {
namespace {

using namespace std::chrono_literals;
using namespace test;

const QDate kDay(2026, 12, 15);
constexpr double kMinuteWidthBase = 24 * 60;
constexpr int kViewWidth = 600;
constexpr int kWaitMs = 10000;

QDateTime at(int hour, int minute) {
    return QDateTime(kDay, QTime(hour, minute));
}

// 10:00 to 10:10.
DvrDailyResponseModel dayRecord() {
    DvrDailyResponseModel record;
    record.success = true;
    record.model = DvrDailyResponseModel::Model{};
    record.model->ranges = QVector<DvrDailyResponseModel::Ranges>{{600, at(10, 0).toSecsSinceEpoch()}};
    return record;
}

void sendMove(QWidget* target, QPoint position, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, position, target->mapToGlobal(position), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

void sendWheel(QWidget* target, QPoint position, int angle, Qt::KeyboardModifiers modifiers = {}) {
    QWheelEvent wheel(position, target->mapToGlobal(position), QPoint(), QPoint(0, angle), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

class TimelineWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationScope::instance().setLocale(QLocale(QLocale::English));
        session().baseWidth = kMinuteWidthBase;
        m_window.resize(1000, 200);
        // The refresh would measure the window; here the width stays as set.
        m_state = std::make_unique<TimelineWidgetState>(
            dayRecord(), at(0, 0), [this](const QDateTime& moment) { m_selected.push_back(moment); },
            TimelineWidgetState::WindowWidth(), 1h);
        m_timeline = new TimelineWidget(*m_state, &m_window);
        m_timeline->setGeometry(0, 0, kViewWidth, 80);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    TimelineSession& session() { return AppContext::instance().timeline(); }
    QWidget* viewport() const { return m_timeline->viewport(); }

    // Outlives the window, which deletes the timeline that draws it.
    std::unique_ptr<TimelineWidgetState> m_state;
    QWidget m_window;
    TimelineWidget* m_timeline = nullptr;
    std::vector<QDateTime> m_selected;
};

TEST_F(TimelineWidgetTest, AClickTapsAtTheScrolledContentX) {
    EXPECT_EQ(m_timeline->horizontalScrollBar()->maximum(), 1440 - kViewWidth);
    m_timeline->setScrollOffset(300);
    // 301 + 300 = 601: 10:01, inside the range.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(301, 20));
    EXPECT_EQ(m_selected, std::vector<QDateTime>{at(10, 1)});
    EXPECT_EQ(session().markerPosition, 601);
    EXPECT_TRUE(m_timeline->state().positionRuns());

    // A click beside the recording changes nothing; neither does the right button.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(200, 20));
    QTest::mouseClick(viewport(), Qt::RightButton, {}, QPoint(305, 20));
    EXPECT_EQ(m_selected.size(), 1u);
    EXPECT_EQ(session().markerPosition, 601);
}

TEST_F(TimelineWidgetTest, ADragScrollsAndNeverTaps) {
    m_timeline->setScrollOffset(300);
    // Starts on a recorded moment (content 605) and moves left by 100.
    QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(305, 20));
    sendMove(viewport(), QPoint(255, 20), Qt::LeftButton);
    sendMove(viewport(), QPoint(205, 20), Qt::LeftButton);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(205, 20));

    EXPECT_EQ(m_timeline->scrollOffset(), 400);
    EXPECT_TRUE(m_selected.empty());
    EXPECT_EQ(session().markerPosition, -1);

    // The next click still taps.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(205, 20));
    EXPECT_EQ(m_selected, std::vector<QDateTime>{at(10, 5)});
}

TEST_F(TimelineWidgetTest, TheWheelScrollsAndCtrlWheelZoomsAroundThePointer) {
    m_timeline->setScrollOffset(300);
    sendWheel(viewport(), QPoint(200, 20), -120);
    EXPECT_EQ(m_timeline->scrollOffset(), 360);
    sendWheel(viewport(), QPoint(200, 20), 240);
    EXPECT_EQ(m_timeline->scrollOffset(), 240);
    EXPECT_EQ(session().zoomLevel, 1);

    struct Step {
        int angle;
        double zoom;
    };
    // In, in, out; then out at the clamp.
    const Step steps[] = {{120, 1.1}, {120, 1.21}, {-120, 1.089}, {-120, 1.0}, {-120, 1.0}};
    const QPoint pointer(200, 20);
    const double minuteUnderPointer = (pointer.x() + m_timeline->scrollOffset()) / 1.0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.zoom);
        sendWheel(viewport(), pointer, step.angle, Qt::ControlModifier);
        EXPECT_NEAR(session().zoomLevel, step.zoom, 1e-9);
        const double pixelsPerMinute = m_timeline->state().pixelsPerMinute();
        // The same minute stays under the pointer (to the scroll's whole pixel).
        EXPECT_NEAR((pointer.x() + m_timeline->scrollOffset()) / pixelsPerMinute, minuteUnderPointer,
                    1 / pixelsPerMinute);
        EXPECT_EQ(m_timeline->horizontalScrollBar()->maximum(),
                  static_cast<int>(std::ceil(1440 * session().zoomLevel)) - kViewWidth);
    }
    EXPECT_TRUE(m_selected.empty());
}

// The keys move a cursor that the strip follows; +/- zoom around it; Enter and Space play it as a
// click there does, and nothing where nothing was recorded.
TEST_F(TimelineWidgetTest, KeysMoveTheCursorTheStripFollowsAndEnterPlaysIt) {
    m_timeline->setScrollOffset(300);
    // Where the focus places it (tested below); the window may be activated at any time.
    m_state->setCursorMoment(at(10, 0));
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QTime cursor;
        int offset;
        double zoom;
    };
    const Step steps[] = {
        {Qt::Key_Right, {}, QTime(10, 1), 300, 1},
        {Qt::Key_Right, Qt::ShiftModifier, QTime(10, 11), 300, 1},
        {Qt::Key_PageDown, {}, QTime(11, 11), 300, 1},
        {Qt::Key_PageDown, {}, QTime(12, 11), 300, 1},
        {Qt::Key_PageDown, {}, QTime(13, 11), 300, 1},
        // 14:11 is 11 pixels past the view's margin of 60 on the right.
        {Qt::Key_PageDown, {}, QTime(14, 11), 311, 1},
        {Qt::Key_Home, {}, QTime(0, 0), 0, 1},
        {Qt::Key_Left, {}, QTime(0, 0), 0, 1},
        {Qt::Key_End, {}, QTime(23, 59), 840, 1},
        {Qt::Key_Left, Qt::ControlModifier, QTime(10, 1), 541, 1},
        {Qt::Key_Plus, {}, QTime(10, 1), 601, 1.1},
        {Qt::Key_Minus, {}, QTime(10, 1), 541, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QTest::toString(step.key));
        QTest::keyClick(m_timeline, step.key, step.modifiers);
        EXPECT_EQ(m_state->cursorMoment(), QDateTime(kDay, step.cursor));
        EXPECT_EQ(m_timeline->scrollOffset(), step.offset);
        EXPECT_NEAR(session().zoomLevel, step.zoom, 1e-9);
    }
    EXPECT_TRUE(m_selected.empty());
    EXPECT_EQ(m_timeline->cursorText(),
              QStringLiteral("10:01 (%1)").arg(Languages::of(m_timeline).timelineRecorded()));

    QTest::keyClick(m_timeline, Qt::Key_Return);
    EXPECT_EQ(m_selected, std::vector<QDateTime>{at(10, 1)});
    EXPECT_EQ(session().markerPosition, 601);
    EXPECT_TRUE(m_state->positionRuns());
    QTest::keyClick(m_timeline, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(m_timeline, Qt::Key_Space);
    // 10:11 lies past the recording's end.
    EXPECT_EQ(m_selected.size(), 1u);
    QTest::keyClick(m_timeline, Qt::Key_Left);
    QTest::keyClick(m_timeline, Qt::Key_Left);
    QTest::keyClick(m_timeline, Qt::Key_Space);
    EXPECT_EQ(m_selected, (std::vector<QDateTime>{at(10, 1), at(10, 9)}));
}

// With the focus the strip shows its frame and the cursor's line; without it neither.
TEST_F(TimelineWidgetTest, TheCursorAndTheFocusFrameShowOnlyWithTheFocus) {
    // A timeline of its own, scrolled before its window shows and takes the focus.
    TimelineWidgetState state(dayRecord(), at(0, 0), {}, TimelineWidgetState::WindowWidth(), 1h);
    QWidget window;
    window.resize(1000, 200);
    auto* timeline = new TimelineWidget(state, &window);
    timeline->setGeometry(0, 0, kViewWidth, 80);
    timeline->setScrollOffset(300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    timeline->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(timeline->hasFocus());
    // The focus placed the cursor in the middle of the view: 10:00 at x 300.
    EXPECT_EQ(state.cursorMoment(), at(10, 0));
    const auto whiteInColumn = [timeline](int x) {
        const QImage picture = timeline->viewport()->grab().toImage();
        int white = 0;
        for (int y = 4; y < TimelineWidget::kStripHeight - 4; ++y)
            white += picture.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        return white;
    };
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(timeline, Qt::Key_Right, Qt::ShiftModifier);
    // 10:30: the dashed line at x 330, the frame at the left edge.
    EXPECT_GT(whiteInColumn(330), 10);
    EXPECT_EQ(timeline->viewport()->grab().toImage().pixelColor(1, 30), QColor(theme::colour::blue));
    timeline->clearFocus();
    EXPECT_EQ(whiteInColumn(330), 0);
    EXPECT_NE(timeline->viewport()->grab().toImage().pixelColor(1, 30), QColor(theme::colour::blue));
}

TEST_F(TimelineWidgetTest, ATouchpadPinchStepsTheZoom) {
    struct Step {
        qreal value; // the platform's change of scale since its last event
        double zoom;
    };
    // One step per event whatever its size; no change counts as zooming out, held at 1.
    const Step steps[] = {{0.4, 1.005}, {0.01, 1.005 * 1.005}, {-0.3, 1.005 * 1.005 * 0.995}, {0.0, 1.0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        const QPointF position(200, 20);
        QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                                  position, position, viewport()->mapToGlobal(position), step.value,
                                  QPointF());
        QApplication::sendEvent(viewport(), &pinch);
        EXPECT_NEAR(session().zoomLevel, step.zoom, 1e-9);
    }
    // Before any click the marker shows the play position, now, on the new scale.
    EXPECT_GT(session().markerPosition, 0);
}

TEST_F(TimelineWidgetTest, HoveringTellsTheTimeAndWhetherItWasRecorded) {
    m_timeline->setScrollOffset(300);
    struct Case {
        QLocale::Language language;
        int x;
        QString text;
    };
    const Case cases[] = {{QLocale::English, 305, QStringLiteral("10:05 (Recorded)")},
                          {QLocale::English, 100, QStringLiteral("06:40 (Not recorded)")},
                          // A click in a range's first minute plays nothing: it is not offered.
                          {QLocale::English, 300, QStringLiteral("10:00 (Not recorded)")},
                          {QLocale::Turkish, 305, QStringLiteral("10:05 (Kayıtlı)")},
                          {QLocale::Turkish, 100, QStringLiteral("06:40 (Kayıt yok)")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        LocalizationScope::instance().setLocale(QLocale(c.language));
        const QPoint position(c.x, 20);
        QHelpEvent help(QEvent::ToolTip, position, viewport()->mapToGlobal(position));
        QApplication::sendEvent(viewport(), &help);
        EXPECT_EQ(QToolTip::text(), c.text);
    }
    QToolTip::hideText();
}

TEST_F(TimelineWidgetTest, AMarkerTickRepaintsOnlyTheMarkersColumns) {
    m_timeline->setScrollOffset(300);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(305, 20));
    ASSERT_EQ(m_selected.size(), 1u);
    // The repaint of the tap goes by first.
    viewport()->repaint();

    struct PaintSpy : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                regions.push_back(static_cast<QPaintEvent*>(event)->region());
            return false;
        }
        std::vector<QRegion> regions;
    } spy;
    viewport()->installEventFilter(&spy);

    // What a tick does: the marker moves on, nothing else changes.
    session().markerPosition += 40;
    emit m_timeline->state().changed();
    MEROVA_TRY_VERIFY(!spy.regions.empty(), kWaitMs);
    ASSERT_EQ(spy.regions.size(), 1u);
    const QRect repainted = spy.regions.front().boundingRect();
    EXPECT_LT(repainted.width(), 60);
    EXPECT_TRUE(repainted.contains(QPoint(305, 10)));
    EXPECT_TRUE(repainted.contains(QPoint(345, 10)));

    // A zoom repaints the whole strip.
    spy.regions.clear();
    m_timeline->state().zoomIn();
    MEROVA_TRY_VERIFY(!spy.regions.empty(), kWaitMs);
    ASSERT_EQ(spy.regions.size(), 1u);
    EXPECT_EQ(spy.regions.front().boundingRect().width(), kViewWidth);
    viewport()->removeEventFilter(&spy);
}

// The camera page with a camera service on 127.0.0.1 and a player that records what it is asked.
class CameraPageTimelineTest : public test::CameraPageFixture {
protected:
    void SetUp() override {
        CameraPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        answerLiveCamera();
        m_service.answer(kTotalRangeRoute, ok({{"from", 1'699'000'000}, {"to", 1'700'003'600}}));
        m_service.answer(
            kDayRangesRoute,
            ok({{"ranges", nlohmann::json::array({{{"duration", 600}, {"from", 1'700'000'000}}})}}));
        m_service.answer(kMonitoringRoute, ok({{"bytesIn", 1}, {"totalConnections", 1}}));
        m_service.answer(kClipListRoute, ok(nlohmann::json::array()));
    }

    TimelineSession& session() { return AppContext::instance().timeline(); }
};

TEST_F(CameraPageTimelineTest, EveryDaysRangesBringANewTimelineThatTheZoomButtonsReach) {
    CameraDetailPage* page = openPage();
    MEROVA_TRY_VERIFY(page->timeline() != nullptr, kWaitMs);
    QPointer<TimelineWidget> first(page->timeline());
    EXPECT_EQ(first->parentWidget(), page->bottomBar()->timelineSlot());
    EXPECT_EQ(session().positionTimer, &first->state().timer());
    EXPECT_EQ(first->state().selectedDay().date(), page->state().selectedDvrDay().date());

    // Monitoring refreshes and other changes keep the timeline.
    const quint64 key = page->state().timelineKey();
    emit page->state().changed();
    EXPECT_EQ(page->timeline(), first.data());

    page->bottomBar()->zoomInButton()->click();
    EXPECT_NEAR(session().zoomLevel, 1.1, 1e-9);

    // Another day: its ranges arrive under a new key and replace the timeline.
    const QDateTime day(QDate(2026, 12, 1), QTime(0, 0));
    page->state().setSelectedDvrDay(day);
    MEROVA_TRY_VERIFY(page->state().timelineKey() > key, kWaitMs);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(page->timeline(), nullptr);
    EXPECT_EQ(page->timeline()->state().selectedDay(), day);
    EXPECT_EQ(session().positionTimer, &page->timeline()->state().timer());
    EXPECT_EQ(session().zoomLevel, 1.0);
    EXPECT_EQ(page->bottomBar()->timelineSlot()->findChildren<TimelineWidget*>().size(), 1);

    page->bottomBar()->zoomOutButton()->click();
    page->bottomBar()->zoomInButton()->click();
    EXPECT_NEAR(session().zoomLevel, 1.1, 1e-9);
}

// Tab goes as the bottom area is laid out, row by row: the speeds, the panel buttons, zoom out, the
// timeline (made after the rest of the page), zoom in, the days, the date.
TEST_F(CameraPageTimelineTest, TabFollowsTheBottomAreasLayoutThroughTheTimeline) {
    CameraDetailPage* page = openPage();
    ASSERT_TRUE(activateWindow());
    // A timeline put into its slot shows once the event loop runs: until then Tab rightly passes it.
    MEROVA_TRY_VERIFY(page->timeline() != nullptr && page->timeline()->isVisible() &&
                          page->bottomBar()->isVisible(),
                      kWaitMs);
    CameraBottomBar* bar = page->bottomBar();
    // The date shows once the recording's range has come.
    MEROVA_TRY_VERIFY(bar->dateButton()->isVisible() && bar->dateButton()->isEnabled(), kWaitMs);
    QList<QWidget*> order(bar->speedButtons().cbegin(), bar->speedButtons().cend());
    order << bar->clipCreatorButton() << bar->clipListButton() << bar->cameraInfoButton()
          << bar->zoomOutButton() << page->timeline() << bar->zoomInButton();
    order.front()->setFocus(Qt::TabFocusReason);
    for (auto next = order.begin() + 1; next != order.end(); ++next) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), *next) << (*next)->objectName().toStdString();
    }
    // Then the first recorded day (days without a recording take no focus), else the date.
    QWidget* after = bar->dateButton();
    for (QPushButton* day : bar->dayStrip()->findChildren<QPushButton*>())
        if (day->isEnabled() && day->isVisible()) {
            after = day;
            break;
        }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* got = QApplication::focusWidget();
    EXPECT_EQ(got, after) << (got ? got->metaObject()->className() : "none") << " "
                          << (got ? got->objectName().toStdString() : "") << " want "
                          << after->objectName().toStdString();
}

// Another day brings its own timeline and other days in the strip: the new timeline takes the old
// one's place between the zoom buttons, and the days still follow zoom in.
TEST_F(CameraPageTimelineTest, TabKeepsTheLayoutsOrderWhenAnotherDayIsShown) {
    CameraDetailPage* page = openPage();
    ASSERT_TRUE(activateWindow());
    MEROVA_TRY_VERIFY(page->timeline() != nullptr && page->bottomBar()->isVisible(), kWaitMs);
    CameraBottomBar* bar = page->bottomBar();
    const auto strip = [bar] {
        QStringList shown;
        for (const QPushButton* day : bar->dayStrip()->findChildren<QPushButton*>())
            shown << day->accessibleName() + (day->isChecked() ? QStringLiteral(" (shown)") : QString());
        return shown;
    };
    const QStringList firstDays = strip();
    const quint64 key = page->state().timelineKey();
    page->state().setSelectedDvrDay(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    MEROVA_TRY_VERIFY(page->state().timelineKey() > key && page->timeline() != nullptr, kWaitMs);
    MEROVA_TRY_VERIFY(bar->dateButton()->isVisible() && bar->dateButton()->isEnabled(), kWaitMs);
    ASSERT_NE(strip(), firstDays) << "the strip shows another day";

    QList<QWidget*> order{bar->zoomOutButton(), page->timeline(), bar->zoomInButton()};
    const auto days = bar->dayStrip()->findChildren<QPushButton*>();
    const auto recorded = std::find_if(days.begin(), days.end(), [](const QPushButton* day) {
        return day->isEnabled() && day->isVisible();
    });
    order << (recorded == days.end() ? static_cast<QWidget*>(bar->dateButton()) : *recorded);
    order.front()->setFocus(Qt::TabFocusReason);
    for (auto next = order.begin() + 1; next != order.end(); ++next) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), *next) << (*next)->objectName().toStdString();
    }
}

} // namespace
} // namespace merova
