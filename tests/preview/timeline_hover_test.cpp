// What hovering the DVR timeline asks of a preview (offscreen platform): the moment to the second
// under the pointer at its x, again when the strip scrolls under a resting pointer, none outside the
// day, and the end of it when the pointer leaves; the keyboard cursor asks the same.

#include "languages/localization_scope.h"
#include "state/app_context.h"
#include "state/camera_view/timeline_widget_state.h"
#include "widgets/camera_view/timeline/timeline_widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace merova {
namespace {

using namespace std::chrono_literals;

const QDate kDay(2026, 12, 15);
// A second per pixel: the whole day is 86,400 pixels wide.
constexpr double kSecondWideBase = 24 * 3600;

void moveTo(QWidget* target, QPoint position) {
    QMouseEvent move(QEvent::MouseMove, position, target->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

class TimelineHoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationScope::instance().setLocale(QLocale(QLocale::English));
        AppContext::instance().timeline().baseWidth = kSecondWideBase;
        m_state = std::make_unique<TimelineWidgetState>(DvrDailyResponseModel(), QDateTime(kDay, QTime(0, 0)),
                                                        TimelineWidgetState::PointSelected(),
                                                        TimelineWidgetState::WindowWidth(), 1h);
        m_timeline = new TimelineWidget(*m_state, &m_window);
        m_timeline->setGeometry(0, 0, 600, 80);
        m_window.resize(800, 200);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    std::unique_ptr<TimelineWidgetState> m_state;
    QWidget m_window;
    TimelineWidget* m_timeline = nullptr;
};

TEST_F(TimelineHoverTest, TheMomentUnderThePointerToTheSecondAtItsX) {
    QSignalSpy asked(m_state.get(), &TimelineWidgetState::previewAsked);
    QSignalSpy dropped(m_state.get(), &TimelineWidgetState::previewDropped);
    m_timeline->setScrollOffset(3600);
    moveTo(m_timeline->viewport(), QPoint(125, 20));
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toDateTime(), QDateTime(kDay, QTime(1, 2, 5)));
    EXPECT_EQ(asked.at(0).at(1).toInt(), 125);

    // The strip scrolls under the resting pointer: the moment there changes, the x does not.
    m_timeline->setScrollOffset(7200);
    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked.at(1).at(0).toDateTime(), QDateTime(kDay, QTime(2, 2, 5)));
    EXPECT_EQ(asked.at(1).at(1).toInt(), 125);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_timeline->viewport(), &leave);
    EXPECT_EQ(dropped.count(), 1);
    // Gone from the strip, a scroll asks nothing.
    m_timeline->setScrollOffset(0);
    EXPECT_EQ(asked.count(), 2);
}

TEST_F(TimelineHoverTest, TheKeyboardCursorAsksForThePreviewOfItsMoment) {
    QSignalSpy asked(m_state.get(), &TimelineWidgetState::previewAsked);
    QSignalSpy dropped(m_state.get(), &TimelineWidgetState::previewDropped);
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    m_timeline->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(m_timeline->hasFocus());
    ASSERT_TRUE(m_state->cursorMoment().isValid());

    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_End}) {
        SCOPED_TRACE(key);
        asked.clear();
        QTest::keyClick(m_timeline, key);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last().at(0).toDateTime(), m_state->cursorMoment());
        const auto cursor = m_state->cursorX();
        ASSERT_TRUE(cursor);
        EXPECT_EQ(asked.last().at(1).toInt(),
                  static_cast<int>(std::floor(*cursor)) - m_timeline->scrollOffset());
        EXPECT_GE(asked.last().at(1).toInt(), 0);
        EXPECT_LT(asked.last().at(1).toInt(), m_timeline->viewport()->width());
    }

    dropped.clear();
    m_timeline->clearFocus();
    EXPECT_EQ(dropped.count(), 1);
}

TEST_F(TimelineHoverTest, NoMomentOutsideTheDayOrWithoutAWidth) {
    struct Case {
        double contentX;
        std::optional<QTime> moment;
    };
    const Case cases[] = {
        {0, QTime(0, 0)}, {86399.9, QTime(23, 59, 59)}, {86400, std::nullopt}, {-1, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentX);
        const auto moment = m_state->instantAt(c.contentX);
        ASSERT_EQ(moment.has_value(), c.moment.has_value());
        if (moment) {
            EXPECT_EQ(*moment, QDateTime(kDay, *c.moment));
        }
    }
    QSignalSpy dropped(m_state.get(), &TimelineWidgetState::previewDropped);
    m_state->hoverAt(90000, 10);
    EXPECT_EQ(dropped.count(), 1);
    AppContext::instance().timeline().baseWidth = 0;
    EXPECT_FALSE(m_state->instantAt(10));
}

} // namespace
} // namespace merova
