// What hovering the DVR timeline asks of a preview (offscreen platform): the moment to the second
// under the pointer at its x, again when the strip scrolls under a resting pointer, none outside the
// day, and the end of it when the pointer leaves.

#include "languages/localization_scope.h"
#include "state/app_context.h"
#include "state/camera_view/timeline_widget_state.h"
#include "widgets/camera_view/timeline/timeline_widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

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
