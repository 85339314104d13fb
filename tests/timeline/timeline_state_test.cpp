// The DVR timeline's state without widgets: which moment a tap picks, the marker and its timer, the
// zoom, and the one running timer when a timeline replaces another. The zone is Europe/Istanbul
// (UTC+3 all year); the width is set so that one minute is one pixel at zoom 1.

#include "state/app_context.h"
#include "state/camera_view/timeline_widget_state.h"

#include "support/scoped_time_zone.h"
#include "support/wait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace merova {
namespace {

using namespace std::chrono_literals;

const QDate kDay(2026, 12, 15);
// A width of the whole day at zoom 1 that makes a minute one pixel.
constexpr double kMinuteWidthBase = 24 * 60;
constexpr int kWaitMs = 5000;

QDateTime at(int hour, int minute, int second = 0, QDate day = kDay) {
    return QDateTime(day, QTime(hour, minute, second));
}

DvrDailyResponseModel::Ranges range(const QDateTime& start, qint64 duration) {
    return {duration, start.toSecsSinceEpoch()};
}

DvrDailyResponseModel record(std::vector<DvrDailyResponseModel::Ranges> ranges) {
    DvrDailyResponseModel answer;
    answer.success = true;
    answer.model = DvrDailyResponseModel::Model{};
    answer.model->ranges = QVector<DvrDailyResponseModel::Ranges>(ranges.begin(), ranges.end());
    return answer;
}

// 10:00:00 to 10:10:00, and 23:50 to 00:50 of the next day.
DvrDailyResponseModel dayRecord() {
    return record({range(at(10, 0), 600), range(at(23, 50), 3600)});
}

class TimelineStateTest : public ::testing::Test {
protected:
    TimelineSession& session() { return AppContext::instance().timeline(); }

    // A timeline of the day whose refresh does not come within a test unless asked for.
    std::unique_ptr<TimelineWidgetState> makeTimeline(DvrDailyResponseModel ranges = dayRecord(),
                                                      std::chrono::milliseconds tick = 1h,
                                                      QDateTime selectedDay = at(0, 0)) {
        return std::make_unique<TimelineWidgetState>(
            std::move(ranges), std::move(selectedDay),
            [this](const QDateTime& moment) { m_selected.push_back(moment); },
            [this] { return m_windowWidth; }, tick);
    }

    std::vector<QDateTime> m_selected;
    double m_windowWidth = 1000;
};

TEST_F(TimelineStateTest, StartsAtZoomOneWithTheMarkerHiddenAndTheRefreshRunning) {
    session().zoomLevel = 7;
    session().markerPosition = 120;
    session().baseWidth = 500;
    session().playbackSpeed = 4;
    auto timeline = makeTimeline(dayRecord(), 10ms);

    EXPECT_EQ(session().zoomLevel, 1.0);
    EXPECT_EQ(session().markerPosition, -1);
    EXPECT_EQ(session().timelineHeight, 50);
    EXPECT_EQ(session().currentDay, at(0, 0));
    // The width and the speed carry over from the timeline before.
    EXPECT_EQ(session().baseWidth, 500);
    EXPECT_EQ(session().playbackSpeed, 4);
    EXPECT_EQ(session().positionTimer, &timeline->timer());
    EXPECT_TRUE(timeline->timer().isActive());
    EXPECT_FALSE(timeline->positionRuns());

    // Each refresh measures the window: B is 0.85 of its width.
    QSignalSpy changes(timeline.get(), &TimelineWidgetState::changed);
    MEROVA_TRY_VERIFY(changes.count() > 0, kWaitMs);
    EXPECT_DOUBLE_EQ(session().baseWidth, 850);
    m_windowWidth = 2000;
    MEROVA_TRY_VERIFY(session().baseWidth == 1700, kWaitMs);
}

struct TapCase {
    const char* name;
    double contentX;
    double zoom;
    std::optional<QDateTime> selected; // nothing: the tap is ignored
};

std::ostream& operator<<(std::ostream& out, const TapCase& c) {
    return out << c.name;
}

class TapTest : public TimelineStateTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, PicksTheTappedMinuteOnlyStrictlyInsideARange) {
    const TapCase& c = GetParam();
    session().baseWidth = kMinuteWidthBase;
    auto timeline = makeTimeline();
    session().zoomLevel = c.zoom;
    const QTimer* refresh = session().positionTimer;

    EXPECT_EQ(timeline->tapAt(c.contentX), c.selected.has_value());

    if (c.selected) {
        ASSERT_EQ(m_selected.size(), 1u);
        EXPECT_EQ(m_selected.front(), *c.selected);
        EXPECT_EQ(timeline->selectedDvrPoint(), *c.selected);
        // The tapped pixel itself, not its minute.
        EXPECT_EQ(session().markerPosition, c.contentX);
        EXPECT_TRUE(timeline->positionRuns());
    } else {
        EXPECT_TRUE(m_selected.empty());
        EXPECT_EQ(session().markerPosition, -1);
        EXPECT_FALSE(timeline->positionRuns());
        EXPECT_EQ(session().positionTimer, refresh);
    }
    EXPECT_TRUE(timeline->timer().isActive());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, TapTest,
    ::testing::Values(
        // 10:00:00 is the range's start: the whole first minute gives exactly that moment.
        TapCase{"first_minute_start", 600.0, 1, std::nullopt},
        TapCase{"first_minute_end", 600.99, 1, std::nullopt}, TapCase{"next_minute", 601.0, 1, at(10, 1)},
        TapCase{"next_minute_inside", 601.7, 1, at(10, 1)}, TapCase{"last_minute", 609.5, 1, at(10, 9)},
        // The range ends exactly at 10:10:00.
        TapCase{"end_minute", 610.2, 1, std::nullopt}, TapCase{"before", 420, 1, std::nullopt},
        // At zoom 2 a minute is two pixels.
        TapCase{"zoomed", 1203.9, 2, at(10, 1)}, TapCase{"zoomed_first_minute", 1201.9, 2, std::nullopt},
        // Past the day's end the hour rolls over into the next day: 00:20 of the 16th lies inside
        // the range that runs over midnight, 00:55 lies outside every range.
        TapCase{"past_the_end_recorded", 1460, 1, at(0, 20, 0, kDay.addDays(1))},
        TapCase{"past_the_end_not_recorded", 1495, 1, std::nullopt},
        TapCase{"before_midnight", 1439.5, 1, at(23, 59)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimelineStateTest, RecordsWithoutRangesAndAnUnknownWidthIgnoreTaps) {
    struct Case {
        const char* name;
        DvrDailyResponseModel record;
        double baseWidth;
    };
    DvrDailyResponseModel noModel;
    noModel.success = true;
    DvrDailyResponseModel noRanges = record({});
    noRanges.model->ranges.reset();
    DvrDailyResponseModel incomplete = record({{std::nullopt, at(10, 0).toSecsSinceEpoch()}});
    const Case cases[] = {{"no model", noModel, kMinuteWidthBase},
                          {"no ranges", noRanges, kMinuteWidthBase},
                          {"range without duration", incomplete, kMinuteWidthBase},
                          {"width still 0", dayRecord(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session().baseWidth = c.baseWidth;
        auto timeline = makeTimeline(c.record);
        EXPECT_FALSE(timeline->tapAt(605));
        EXPECT_TRUE(m_selected.empty());
        EXPECT_EQ(session().markerPosition, -1);
        EXPECT_FALSE(timeline->positionRuns());
    }
}

struct ZoomCase {
    const char* name;
    double startZoom;
    void (*change)(TimelineWidgetState&);
    double zoom;
};

TEST_F(TimelineStateTest, ZoomStepsStayWithinOneAndTwentyAndPlaceTheMarker) {
    const ZoomCase cases[] = {
        {"in", 2, [](TimelineWidgetState& t) { t.zoomIn(); }, 2.2},
        {"out", 2, [](TimelineWidgetState& t) { t.zoomOut(); }, 1.8},
        {"out at 1", 1, [](TimelineWidgetState& t) { t.zoomOut(); }, 1},
        {"in at 20", 20, [](TimelineWidgetState& t) { t.zoomIn(); }, 20},
        {"in near 20", 19, [](TimelineWidgetState& t) { t.zoomIn(); }, 20},
        {"pinch apart", 2, [](TimelineWidgetState& t) { t.scaleUpdate(3.0); }, 2.01},
        {"pinch together", 2, [](TimelineWidgetState& t) { t.scaleUpdate(0.2); }, 1.99},
        {"pinch of exactly 1", 2, [](TimelineWidgetState& t) { t.scaleUpdate(1.0); }, 1.99},
        {"pinch together at 1", 1, [](TimelineWidgetState& t) { t.scaleUpdate(0.9); }, 1},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        session().baseWidth = kMinuteWidthBase;
        auto timeline = makeTimeline();
        ASSERT_TRUE(timeline->tapAt(605.5));
        session().zoomLevel = c.startZoom;
        QSignalSpy changes(timeline.get(), &TimelineWidgetState::changed);

        c.change(*timeline);

        EXPECT_DOUBLE_EQ(session().zoomLevel, c.zoom);
        // Re-placed at the play position, 10:05, on the new scale: one pixel per minute times Z.
        EXPECT_NEAR(session().markerPosition, 605 * c.zoom, 1e-9);
        EXPECT_EQ(changes.count(), 1);
    }
}

TEST_F(TimelineStateTest, ZoomBeforeAnyTapShowsTheMarkerAtTheTimeOfDayOfTheTimelinesCreation) {
    session().baseWidth = kMinuteWidthBase;
    // The camera view hands over the moment it was opened; only its day counts.
    const QDateTime opened = QDateTime::currentDateTime();
    const qint64 sinceMidnight = opened.date().startOfDay().secsTo(opened);
    auto timeline = makeTimeline(dayRecord(), 1h, opened);
    ASSERT_EQ(session().markerPosition, -1);

    // Also at the clamp, where the zoom itself stays.
    timeline->zoomOut();

    EXPECT_EQ(session().zoomLevel, 1);
    const double perSecond = kMinuteWidthBase / 86400;
    EXPECT_GE(session().markerPosition, sinceMidnight * perSecond);
    EXPECT_LE(session().markerPosition, (sinceMidnight + 2) * perSecond);
    const QDateTime midnight = opened.date().startOfDay();
    EXPECT_EQ(timeline->getCurrentDvrDateSecondsDiffrence(midnight.addMSecs(-2999)), 2);
    EXPECT_EQ(timeline->getCurrentDvrDateSecondsDiffrence(midnight.addMSecs(2999)), 2);
}

TEST_F(TimelineStateTest, ZoomAfterATapKeepsTheMarkerOnTheTappedMomentWhateverTimeTheViewOpened) {
    session().baseWidth = kMinuteWidthBase;
    // The view opened at 17:30; the tap at 10:01 must stay at 10:01 after a zoom.
    auto timeline = makeTimeline(dayRecord(), 1h, at(17, 30));
    ASSERT_TRUE(timeline->tapAt(601.5));
    const double before = session().markerPosition;
    timeline->zoomIn();
    const double perSecond = kMinuteWidthBase / 86400 * session().zoomLevel;
    EXPECT_NEAR(session().markerPosition, (10 * 3600 + 60) * perSecond, perSecond);
    EXPECT_GT(session().markerPosition, before);
}

TEST_F(TimelineStateTest, AtSpeedFourEachTickMovesFourSecondsAndTheZoomKeepsTheMoment) {
    session().baseWidth = kMinuteWidthBase;
    auto timeline = makeTimeline(dayRecord(), 10ms);
    timeline->setPlaybackSpeed(4);
    ASSERT_TRUE(timeline->tapAt(601.5));
    const QDateTime tapped = at(10, 1);
    ASSERT_EQ(timeline->selectedDvrPoint(), tapped);

    MEROVA_TRY_VERIFY(timeline->selectedDvrPoint() >= tapped.addSecs(8), kWaitMs);
    const qint64 elapsed = tapped.secsTo(timeline->selectedDvrPoint());
    EXPECT_EQ(elapsed % 4, 0);
    const double perSecond = kMinuteWidthBase / 86400;
    // Every tick: 4 × p pixels and 4 seconds.
    EXPECT_NEAR(session().markerPosition, 601.5 + elapsed * perSecond, 1e-9);
    // The position timer no longer measures the window.
    EXPECT_EQ(session().baseWidth, kMinuteWidthBase);

    timeline->zoomIn();
    const qint64 secondOfDay = at(0, 0).secsTo(timeline->selectedDvrPoint());
    EXPECT_NEAR(session().markerPosition, secondOfDay * perSecond * 1.1, 1e-9);
}

// A pause stops the marker while its timer ticks on; a seek of the player moves it with the moment.
TEST_F(TimelineStateTest, PausedMarkerStandsAndASeekMovesIt) {
    session().baseWidth = kMinuteWidthBase;
    auto timeline = makeTimeline(dayRecord(), 10ms);
    // Before a tap there is no play position to move.
    timeline->shiftPlayPosition(10);
    EXPECT_EQ(session().markerPosition, -1);
    ASSERT_TRUE(timeline->tapAt(601.5));
    const QDateTime tapped = at(10, 1);

    timeline->setPaused(true);
    const double pausedAt = session().markerPosition;
    const QDateTime pausedMoment = timeline->selectedDvrPoint();
    QSignalSpy ticks(timeline.get(), &TimelineWidgetState::changed);
    MEROVA_TRY_VERIFY(ticks.count() >= 3, kWaitMs);
    EXPECT_EQ(timeline->selectedDvrPoint(), pausedMoment);
    EXPECT_EQ(session().markerPosition, pausedAt);

    timeline->shiftPlayPosition(-10);
    EXPECT_EQ(timeline->selectedDvrPoint(), pausedMoment.addSecs(-10));
    EXPECT_NEAR(session().markerPosition, pausedAt - 10 * kMinuteWidthBase / 86400, 1e-9);

    timeline->setPaused(false);
    MEROVA_TRY_VERIFY(timeline->selectedDvrPoint() > pausedMoment, kWaitMs);
    EXPECT_GE(timeline->selectedDvrPoint(), tapped);
}

// The spans are the ranges' instants to the millisecond, those a date-time cannot hold left out, and
// a moment counts as recorded only strictly inside one; before the epoch they are worked out through
// the zone as after it.
TEST_F(TimelineStateTest, RecordedSpansHoldTheRangesThatADateTimeCanHoldAndTellMomentsStrictlyInside) {
    const QDateTime beforeEpoch(QDate(1969, 12, 31), QTime(23, 0));
    DvrDailyResponseModel list =
        record({range(at(10, 0), 600), DvrDailyResponseModel::Ranges{.duration = 60, .from = std::nullopt},
                DvrDailyResponseModel::Ranges{.duration = std::nullopt, .from = at(11, 0).toSecsSinceEpoch()},
                range(at(12, 0), -600), range(beforeEpoch, 3600),
                DvrDailyResponseModel::Ranges{.duration = 60, .from = std::numeric_limits<qint64>::max()}});
    const RecordedSpans spans(list);

    ASSERT_EQ(spans.spans().size(), 3);
    EXPECT_EQ(RecordedSpans::startOf(spans.spans()[0]), at(10, 0));
    EXPECT_EQ(RecordedSpans::endOf(spans.spans()[0]), at(10, 10));
    EXPECT_EQ(RecordedSpans::endOf(spans.spans()[1]), at(11, 50));
    EXPECT_EQ(RecordedSpans::startOf(spans.spans()[2]), beforeEpoch);
    const struct {
        const char* name;
        QDateTime moment;
        bool recorded;
    } moments[] = {
        {"start", at(10, 0), false},
        {"just after the start", at(10, 0).addMSecs(1), true},
        {"inside", at(10, 5), true},
        {"just before the end", at(10, 10).addMSecs(-1), true},
        {"end", at(10, 10), false},
        {"inside a negative length", at(11, 55), false},
        {"before the epoch", beforeEpoch.addSecs(1800), true},
        {"invalid", QDateTime(), false},
    };
    for (const auto& m : moments)
        EXPECT_EQ(spans.contains(m.moment), m.recorded) << m.name;
    // The state asks its spans.
    auto timeline = makeTimeline(list);
    EXPECT_TRUE(timeline->isRecorded(at(10, 5)));
    EXPECT_FALSE(timeline->isRecorded(at(11, 55)));
}

// The keyboard cursor: placed once, kept on whole minutes of the displayed day, jumping to the
// recordings, and played through the same path as a tap (marker, report, position timer).
TEST_F(TimelineStateTest, TheKeyboardCursorStaysOnTheDayAndPlaysAsATapDoes) {
    session().baseWidth = kMinuteWidthBase;
    auto timeline = makeTimeline(record({range(at(10, 0, 30), 600), range(at(14, 0), 120)}));
    QSignalSpy moves(timeline.get(), &TimelineWidgetState::cursorMomentChanged);
    EXPECT_FALSE(timeline->cursorMoment().isValid());
    EXPECT_FALSE(timeline->cursorX().has_value());
    timeline->moveCursor(5);
    EXPECT_FALSE(timeline->playCursor());
    EXPECT_EQ(moves.count(), 0);

    timeline->placeCursor(at(9, 58, 40));
    // A second placement leaves it where it stands.
    timeline->placeCursor(at(3, 0));
    EXPECT_EQ(timeline->cursorMoment(), at(9, 58));
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.takeFirst().at(0).toDateTime(), at(9, 58));

    struct Step {
        const char* what;
        std::function<void()> act;
        QDateTime cursor;
    };
    const Step steps[] = {
        {"a minute on, still before the recording", [&] { timeline->moveCursor(1); }, at(9, 59)},
        {"the first whole minute inside the range", [&] { timeline->moveCursorToRange(true); }, at(10, 1)},
        {"the next range", [&] { timeline->moveCursorToRange(true); }, at(14, 1)},
        {"no range after the last", [&] { EXPECT_FALSE(timeline->moveCursorToRange(true)); }, at(14, 1)},
        {"back to the first", [&] { timeline->moveCursorToRange(false); }, at(10, 1)},
        {"stops at the day's start", [&] { timeline->moveCursor(-24 * 60); }, at(0, 0)},
        {"stops at the day's last minute", [&] { timeline->moveCursor(48 * 60); }, at(23, 59)},
        {"another day's moment stays on this day",
         [&] { timeline->setCursorMoment(at(5, 0, 0, kDay.addDays(1))); }, at(23, 59)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(timeline->cursorMoment(), step.cursor);
    }

    // Not recorded: nothing plays.
    EXPECT_FALSE(timeline->playCursor());
    EXPECT_TRUE(m_selected.empty());
    EXPECT_FALSE(timeline->positionRuns());

    timeline->setCursorMoment(at(10, 5));
    ASSERT_TRUE(timeline->cursorX().has_value());
    EXPECT_DOUBLE_EQ(*timeline->cursorX(), 605);
    ASSERT_TRUE(timeline->playCursor());
    EXPECT_EQ(m_selected, std::vector<QDateTime>{at(10, 5)});
    EXPECT_EQ(session().markerPosition, 605);
    EXPECT_EQ(timeline->selectedDvrPoint(), at(10, 5));
    EXPECT_TRUE(timeline->positionRuns());
    EXPECT_EQ(session().positionTimer, &timeline->timer());
}

// Jumps to a range go by time whatever the list's order, and land only on a first minute that is
// recorded (by its range or by another one over it) and on the displayed day; a moment counts as
// recorded inside a long range that started before a later, shorter one.
TEST_F(TimelineStateTest, JumpsToARangeGoByTimeWhateverTheListOrder) {
    session().baseWidth = kMinuteWidthBase;
    auto timeline = makeTimeline(record({
        range(at(15, 0), 600),
        // 09:00 to 11:00, over the next two.
        range(at(9, 0), 7200),
        // Over before 09:31, which the range over it records.
        range(at(9, 30, 40), 10),
        range(at(9, 30, 40), 600),
        // 12:01 lies after its end, and no range is over it.
        range(at(12, 0, 10), 20),
        // Its first whole minute is the next day's 00:00.
        range(at(23, 59, 30), 3600),
        range(at(8, 0), -600),
    }));
    const struct {
        const char* name;
        QDateTime moment;
        bool recorded;
    } moments[] = {
        {"inside the long range after the short ones in it ended", at(10, 30), true},
        {"the long range's end", at(11, 0), false},
        {"inside the last one in the list", at(15, 5), true},
        {"before a negative length", at(7, 55), false},
        {"into the next day", at(0, 30, 0, kDay.addDays(1)), true},
    };
    for (const auto& m : moments)
        EXPECT_EQ(timeline->isRecorded(m.moment), m.recorded) << m.name;

    timeline->setCursorMoment(at(0, 0));
    const struct {
        const char* what;
        bool next;
        bool moved;
        QDateTime cursor;
    } jumps[] = {
        {"the earliest start, second in the list", true, true, at(9, 1)},
        {"a start inside it, once for the two that share it", true, true, at(9, 31)},
        {"past the minute outside every range, to the first in the list", true, true, at(15, 1)},
        {"none on this day after it", true, false, at(15, 1)},
        {"back", false, true, at(9, 31)},
        {"back again", false, true, at(9, 1)},
        {"none before the earliest", false, false, at(9, 1)},
    };
    for (const auto& jump : jumps) {
        SCOPED_TRACE(jump.what);
        EXPECT_EQ(timeline->moveCursorToRange(jump.next), jump.moved);
        EXPECT_EQ(timeline->cursorMoment(), jump.cursor);
    }
}

QDateTime utcAt(QDate day, int hour, int minute, int second = 0) {
    return QDateTime(day, QTime(hour, minute, second), Qt::UTC);
}

// Jumps on the days a zone changes its clocks: the day starts at 00:00 under one offset and ends at
// 24:00 under the other. On the autumn day in Berlin (25 hours, 02:00 to 03:00 twice) and on the
// spring day in New York (23 hours, 02:00 to 03:00 skipped).
TEST_F(TimelineStateTest, JumpsOnTheDaysTheClocksChangeKeepToTheDay) {
    session().baseWidth = kMinuteWidthBase;
    struct Jump {
        bool next;
        bool moved;
        QDateTime cursor;
    };
    struct Case {
        const char* zone;
        QDate day;
        std::vector<DvrDailyResponseModel::Ranges> ranges;
        std::vector<Jump> jumps;
    };
    const QDate autumn(2026, 10, 25);
    const QDate spring(2026, 3, 8);
    const Case cases[] = {
        {"Europe/Berlin",
         autumn,
         {// 23:59:30 of the day before, summer time: its first minute is the day's 00:00.
          range(utcAt(autumn.addDays(-1), 21, 59, 30), 120),
          // 04:00 winter time.
          range(utcAt(autumn, 3, 0), 600),
          // 23:59:30 winter time: its first minute is the next day's.
          range(utcAt(autumn, 22, 59, 30), 600),
          // 23:30:10 winter time.
          range(utcAt(autumn, 22, 30, 10), 120),
          // 01:30:20 summer time.
          range(utcAt(autumn.addDays(-1), 23, 30, 20), 600)},
         {{true, true, utcAt(autumn.addDays(-1), 23, 31)},
          {true, true, utcAt(autumn, 3, 1)},
          {true, true, utcAt(autumn, 22, 31)},
          {true, false, utcAt(autumn, 22, 31)},
          {false, true, utcAt(autumn, 3, 1)},
          {false, true, utcAt(autumn.addDays(-1), 23, 31)},
          {false, true, utcAt(autumn.addDays(-1), 22, 0)},
          {false, false, utcAt(autumn.addDays(-1), 22, 0)}}},
        {"America/New_York",
         spring,
         {// 23:59:30 summer time: its first minute is the next day's.
          range(utcAt(spring.addDays(1), 3, 59, 30), 600),
          // 01:59:30 winter time: its first minute is 03:00 summer time.
          range(utcAt(spring, 6, 59, 30), 120),
          // 00:00:30 winter time.
          range(utcAt(spring, 5, 0, 30), 60),
          // 23:30:30 of the day before, winter time.
          range(utcAt(spring, 4, 30, 30), 120)},
         {{true, true, utcAt(spring, 5, 1)},
          {true, true, utcAt(spring, 7, 0)},
          {true, false, utcAt(spring, 7, 0)},
          {false, true, utcAt(spring, 5, 1)},
          {false, false, utcAt(spring, 5, 1)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const test::ScopedTimeZone zone(c.zone);
        auto timeline = makeTimeline(record(c.ranges), 1h, QDateTime(c.day, QTime(0, 0)));
        timeline->setCursorMoment(QDateTime(c.day, QTime(0, 0)));
        for (std::size_t i = 0; i < c.jumps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(timeline->moveCursorToRange(c.jumps[i].next), c.jumps[i].moved);
            EXPECT_EQ(timeline->cursorMoment(), c.jumps[i].cursor)
                << qPrintable(timeline->cursorMoment().toUTC().toString(Qt::ISODate));
        }
    }
}

// In the hour that Berlin's autumn day shows twice, the cursor holds a local minute, which a
// date-time reads as one of the two. A jump goes only where the cursor can stand: each lands on a
// recorded moment past the last, and back again through the same ones.
TEST_F(TimelineStateTest, JumpsInTheRepeatedHourLandOnRecordedMomentsAndNeverStandStill) {
    session().baseWidth = kMinuteWidthBase;
    const test::ScopedTimeZone zone("Europe/Berlin");
    const QDate autumn(2026, 10, 25);
    auto timeline = makeTimeline(
        record({// 02:40:30 winter time.
                range(utcAt(autumn, 1, 40, 30), 300),
                // 02:10:30 summer time.
                range(utcAt(autumn, 0, 10, 30), 300),
                // 01:30 summer time and 03:30 winter time.
                range(utcAt(autumn.addDays(-1), 23, 30), 120), range(utcAt(autumn, 2, 30), 120)}),
        1h, QDateTime(autumn, QTime(0, 0)));
    timeline->setCursorMoment(QDateTime(autumn, QTime(0, 0)));
    std::vector<QDateTime> forth;
    while (timeline->moveCursorToRange(true) && forth.size() < 10) {
        ASSERT_TRUE(forth.empty() || forth.back() < timeline->cursorMoment());
        EXPECT_TRUE(timeline->isRecorded(timeline->cursorMoment()));
        forth.push_back(timeline->cursorMoment());
    }
    ASSERT_GE(forth.size(), 3u);
    EXPECT_EQ(forth.front(), utcAt(autumn.addDays(-1), 23, 31));
    EXPECT_EQ(forth.back(), utcAt(autumn, 2, 31));
    std::vector<QDateTime> back{forth.back()};
    while (timeline->moveCursorToRange(false) && back.size() < 10) {
        ASSERT_LT(timeline->cursorMoment(), back.back());
        back.push_back(timeline->cursorMoment());
    }
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, forth);
}

TEST_F(TimelineStateTest, TwoQuickTapsLeaveOneRunningTimer) {
    session().baseWidth = kMinuteWidthBase;
    auto timeline = makeTimeline(dayRecord(), 10ms);
    ASSERT_TRUE(timeline->tapAt(602));
    ASSERT_TRUE(timeline->tapAt(607));

    EXPECT_EQ(m_selected, (std::vector<QDateTime>{at(10, 2), at(10, 7)}));
    EXPECT_EQ(session().positionTimer, &timeline->timer());
    MEROVA_TRY_VERIFY(timeline->selectedDvrPoint() >= at(10, 7, 3), kWaitMs);
    // One second per tick at speed 1, and the marker in step with it: a second timer would have
    // moved one of them twice.
    const qint64 elapsed = at(10, 7).secsTo(timeline->selectedDvrPoint());
    EXPECT_NEAR(session().markerPosition, 607 + elapsed * kMinuteWidthBase / 86400, 1e-9);
}

TEST_F(TimelineStateTest, AReplacedTimelineLeavesNoTimerWhicheverGoesFirst) {
    for (const bool newFirst : {true, false}) {
        SCOPED_TRACE(newFirst ? "new timeline before the old one goes" : "old timeline goes first");
        session().baseWidth = kMinuteWidthBase;
        auto old = makeTimeline(dayRecord(), 10ms);
        ASSERT_TRUE(old->tapAt(603));
        QPointer<QTimer> oldTimer(const_cast<QTimer*>(&old->timer()));
        std::unique_ptr<TimelineWidgetState> replacement;
        if (newFirst) {
            replacement = makeTimeline(dayRecord(), 10ms);
            old.reset();
        } else {
            old.reset();
            EXPECT_TRUE(session().positionTimer.isNull());
            replacement = makeTimeline(dayRecord(), 10ms);
        }
        EXPECT_TRUE(oldTimer.isNull());
        EXPECT_EQ(session().positionTimer, &replacement->timer());
        EXPECT_TRUE(replacement->timer().isActive());
        // The new timeline starts over: its marker hidden, and it ticks on its own.
        EXPECT_EQ(session().markerPosition, -1);
        QSignalSpy ticks(replacement.get(), &TimelineWidgetState::changed);
        MEROVA_TRY_VERIFY(ticks.count() >= 2, kWaitMs);
        EXPECT_EQ(session().markerPosition, -1);

        // A tap on the new one stops whatever the slot held and runs its own. (Its refresh has
        // measured the test's window meanwhile.)
        session().baseWidth = kMinuteWidthBase;
        ASSERT_TRUE(replacement->tapAt(604));
        EXPECT_EQ(session().positionTimer, &replacement->timer());
        replacement.reset();
        EXPECT_TRUE(session().positionTimer.isNull());
        m_selected.clear();
    }
}

TEST_F(TimelineStateTest, ACallbackThatEndsTheTimelineStopsTheTap) {
    session().baseWidth = kMinuteWidthBase;
    std::unique_ptr<TimelineWidgetState> timeline;
    timeline = std::make_unique<TimelineWidgetState>(
        dayRecord(), at(0, 0), [&](const QDateTime&) { timeline.reset(); }, [] { return 1000.0; }, 10ms);
    EXPECT_TRUE(timeline->tapAt(605));
    EXPECT_EQ(timeline, nullptr);
    EXPECT_TRUE(session().positionTimer.isNull());
}

} // namespace
} // namespace merova
