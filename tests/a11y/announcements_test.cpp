// What a screen reader hears as things change, with Qt's accessibility active (on X, with the
// accessibility bus up) and every event the program sends recorded on its way to the bridge: a new
// camera list, a new day, the play position moving to a new minute, the reconnecting note. Each
// change is told once, in the language in force, and the marker's ticks within a minute say nothing.

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "screens/camera_view/camera_bottom_bar.h"
#include "screens/camera_view/camera_detail_page.h"
#include "screens/camera_view/camera_video_card.h"
#include "state/app_context.h"
#include "widgets/camera_grid.h"
#include "widgets/camera_view/date_button.h"
#include "widgets/camera_view/day_strip.h"
#include "widgets/camera_view/timeline/timeline_widget.h"
#include "widgets/thumbnail_loader.h"

#include "a11y/shown_camera_grid.h"
#include "camera_view/camera_page_fixture.h"
#include "support/fake_video_player.h"
#include "support/wait.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace merova {
namespace {

using namespace std::chrono_literals;
using namespace test;

constexpr int kWaitMs = 10000;

// One event as the bridge gets it, with what the interface said at that moment.
struct Heard {
    // Read while the event is being sent, because the text of the widget may be different again by
    // the time a test looks at the record.
    QAccessible::Event type;
    // Becomes null when the object is destroyed, so an entry that outlives its widget no longer
    // matches any live object, and toldTypes prints it as "-".
    QPointer<QObject> object;
    // Index of the item inside the object that the event is about; Qt uses -1 when the event
    // concerns the object itself.
    int child;
    QString name;
    QString description;
    QAccessible::Role role;
    // For a new list of children: each child's "name: description".
    QStringList children;
};

// Kept in one place for the whole process because the update handler is a plain function without a
// context of its own. The record only grows, so a test clears it right before the step it
// measures.
std::vector<Heard>& heard() {
    static std::vector<Heard> events;
    return events;
}

// With an empty description the text still ends in ": ", which an expected string has to take into
// account.
QString told(QAccessibleInterface* item) {
    return item->text(QAccessible::Name) + QStringLiteral(": ") + item->text(QAccessible::Description);
}

// Called by Qt for each accessibility update. The entry is stored even when there is no valid
// interface; name and description then stay empty and the role stays NoRole, so the event still
// counts in the checks for silence.
void hear(QAccessibleEvent* event) {
    Heard entry{event->type(), event->object(), event->child(), {}, {}, QAccessible::NoRole, {}};
    // An object that is being destroyed is not asked for its interface, since its widget part may
    // already be gone.
    QAccessibleInterface* item =
        event->type() == QAccessible::ObjectDestroyed ? nullptr : event->accessibleInterface();
    if (item && item->isValid()) {
        entry.name = item->text(QAccessible::Name);
        entry.description = item->text(QAccessible::Description);
        entry.role = item->role();
        // A reorder names only the parent, so the children are read here, while the list is as the
        // event describes it.
        if (event->type() == QAccessible::ObjectReorder)
            for (int i = 0; i < item->childCount(); ++i)
                entry.children << told(item->child(i));
    }
    heard().push_back(std::move(entry));
}

// Returns copies in the order heard, so clearing the record later leaves the result intact. An
// empty filter accepts each entry. Events about an item inside a widget carry the widget as their
// object, so asking for the timeline also finds those of its play position.
std::vector<Heard> heardFrom(const QObject* object, std::function<bool(const Heard&)> which = {}) {
    std::vector<Heard> found;
    for (const Heard& entry : heard())
        if (entry.object == object && (!which || which(entry)))
            found.push_back(entry);
    return found;
}

// The type is captured by value, so the returned filter stays valid after this call.
std::function<bool(const Heard&)> ofType(QAccessible::Event type) {
    return [type](const Heard& entry) { return entry.type == type; };
}

// What a screen reader speaks or is made to read again: not the bare moves, creations and focus.
bool tellsSomething(const Heard& entry) {
    // Types outside this list fall to false, so a focus or location event cannot fail a check for
    // silence, while a state change or a new child does.
    switch (entry.type) {
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::ValueChanged:
    case QAccessible::StateChanged:
    case QAccessible::Alert:
    case QAccessible::ObjectShow:
    case QAccessible::ObjectReorder:
    case QAccessible::ObjectCreated:
        return true;
    default:
        return false;
    }
}

// Text for failed checks, one line per event: class, object name, type and accessible name. The
// type is printed as Qt's enum number, so an Alert reads as #2.
QStringList toldTypes(const std::vector<Heard>& entries) {
    QStringList types;
    for (const Heard& entry : entries)
        types << QStringLiteral("%1 %2 #%3 '%4'")
                     .arg(entry.object ? QString::fromLatin1(entry.object->metaObject()->className())
                                       : QStringLiteral("-"))
                     .arg(entry.object ? entry.object->objectName() : QString())
                     .arg(static_cast<int>(entry.type))
                     .arg(entry.name);
    return types;
}

// The name becomes the suffix of the test's name, so it has to be unique and made of letters,
// digits or underscores, as GoogleTest requires.
struct Language {
    const char* name;
    QLocale::Language language;
};

const Language kLanguages[] = {{"en", QLocale::English}, {"tr", QLocale::Turkish}};

// Runs each test once per language. The base fixture supplies the window, the service with its
// prepared answers and the fake player library; this class adds the language and an event record
// that starts out empty.
class AnnouncementsTest : public CameraPageFixture, public ::testing::WithParamInterface<Language> {
protected:
    // Done once, as the handler and the active state belong to the process. A wait that runs out
    // is not reported here: SetUp checks isActive() again and fails each test with a message.
    static void SetUpTestSuite() {
        QAccessible::installUpdateHandler(&hear);
        // The bridge comes up once the accessibility bus answers.
        waitUntil([] { return QAccessible::isActive(); }, kWaitMs);
    }

    void SetUp() override {
        ASSERT_TRUE(QAccessible::isActive()) << "accessibility did not come up on the accessibility bus";
        CameraPageFixture::SetUp();
        LocalizationScope::instance().setLocale(QLocale(GetParam().language));
        // Cleared last, so that what building the fixture and switching the language sent does not
        // count.
        heard().clear();
    }

    // The language is a process-wide setting, so English is put back for whatever test runs next.
    void TearDown() override {
        CameraPageFixture::TearDown();
        LocalizationScope::instance().setLocale(QLocale(QLocale::English));
    }

    // Expected texts come from the language table the window uses, so one test body serves both
    // languages.
    const Languages& texts() const { return Languages::of(&m_window); }
    QLocale locale() const { return QLocale(GetParam().language); }

    // A camera recorded from 20 days ago until yesterday, live now.
    CameraDetailPage* openRecordedCamera() {
        // Dates are counted from today, so that "yesterday" stays a recorded day whenever the test
        // runs.
        const QDate today = QDate::currentDate();
        answerLiveCamera();
        m_service.answer(kTotalRangeRoute,
                         ok({{"to", QDateTime(today.addDays(-1), QTime(18, 0)).toSecsSinceEpoch()},
                             {"from", QDateTime(today.addDays(-20), QTime(10, 0)).toSecsSinceEpoch()}}));
        // One recording, 3600 seconds from 09:00, so 09:00 to 10:00 yesterday.
        // RecordedPlaybackTicksTellNothingOnThePage puts its cursor at 09:30, inside it.
        m_service.answer(
            kDayRangesRoute,
            ok({{"streamId", "cam-1"},
                {"ranges",
                 nlohmann::json::array(
                     {{{"duration", 3600},
                       {"from", QDateTime(today.addDays(-1), QTime(9, 0)).toSecsSinceEpoch()}}})}}));
        m_service.answer(kMonitoringRoute, ok({{"name", "cam-1"}, {"bytesIn", 1}, {"totalConnections", 1}}));
        m_service.answer(kClipListRoute, ok(nlohmann::json::array()));
        // The answers are prepared above, before the page opens and can ask for them.
        CameraDetailPage* page = openPage();
        MEROVA_TRY_VERIFY(page->bottomBar()->dayStrip()->isVisible() && page->timeline(), kWaitMs);
        // Waiting for the clip list as well keeps its late arrival out of the events a test goes
        // on to record.
        MEROVA_TRY_VERIFY(page->state().view().clipList.has_value(), kWaitMs);
        return page;
    }
};

// The bridge tells "children added" for each child of a reordered list and for each created one.
int childrenAdded(const QObject* view) {
    // Counts both ways of telling together, so telling twice shows up: two cameras in one reorder
    // give 2, but a reorder plus two created events would give 4.
    int added = 0;
    for (const Heard& entry : heardFrom(view)) {
        if (entry.type == QAccessible::ObjectReorder)
            added += static_cast<int>(entry.children.size());
        else if (entry.type == QAccessible::ObjectCreated)
            ++added;
    }
    return added;
}

TEST_P(AnnouncementsTest, ANewCameraListIsToldOnceWithEachCamerasStatus) {
    test::ShownCameraGrid shown;
    ASSERT_TRUE(shown.show());
    CameraGrid& grid = shown.grid;
    // Drops what showing the empty grid sent, so only setCameras is measured.
    heard().clear();

    // One camera with a status and one without, so both descriptions are covered: the first is
    // expected to read as live and recording, the second as offline.
    const QVector<StreamListResponseModel::Model> cameras = {test::camera("a", "Entrance", 4),
                                                             test::camera("b", "Garage", std::nullopt)};
    grid.setCameras(cameras);
    const std::vector<Heard> reorders = heardFrom(&grid, ofType(QAccessible::ObjectReorder));
    ASSERT_EQ(reorders.size(), 1u) << toldTypes(heardFrom(&grid)).join('\n').toStdString();
    EXPECT_EQ(reorders.front().children,
              (QStringList{QStringLiteral("Entrance: %1, %2")
                               .arg(texts().accessibleTileLive(), texts().accessibleTileRecording()),
                           QStringLiteral("Garage: ") + texts().accessibleTileOffline()}));
    EXPECT_EQ(childrenAdded(&grid), 2) << "each camera told once";

    // The same list again, as each refresh brings it: nothing to tell.
    heard().clear();
    grid.setCameras(cameras);
    // No filter here: an unchanged list must send no event of any type from the grid.
    EXPECT_TRUE(heardFrom(&grid).empty()) << toldTypes(heardFrom(&grid)).join('\n').toStdString();
}

TEST_P(AnnouncementsTest, ThePlayPositionIsToldAtANewMinuteAndNotAtEachTick) {
    AppContext::instance().timeline().baseWidth = 24 * 60;
    const QDate day(2026, 12, 15);
    DvrDailyResponseModel record;
    record.success = true;
    record.model = DvrDailyResponseModel::Model{};
    record.model->ranges =
        QVector<DvrDailyResponseModel::Ranges>{{3600, QDateTime(day, QTime(14, 0)).toSecsSinceEpoch()}};
    // Declared before the window, so the timeline, a child of that window, is destroyed while the
    // state still exists.
    TimelineWidgetState state(
        record, QDateTime(day, QTime(0, 0)), [](const QDateTime&) {}, TimelineWidgetState::WindowWidth(),
        10ms);
    QWidget window;
    window.resize(1000, 100);
    auto* timeline = new TimelineWidget(state, &window);
    timeline->setGeometry(0, 0, 800, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // 14:10 lies inside the recorded hour that starts at 14:00, so there is something to play.
    state.setCursorMoment(QDateTime(day, QTime(14, 10)));
    ASSERT_TRUE(state.playCursor());
    // Child indexes start at 0: the single range is 0 and the play position 1. Another range in
    // the record would move this number.
    const int playItem = 1; // after the one recorded range

    // A tick a second of the moment, 10 ms apart: 45 ticks within 14:10.
    heard().clear();
    MEROVA_TRY_VERIFY(state.selectedDvrPoint() >= QDateTime(day, QTime(14, 10, 45)), kWaitMs);
    // Guards the check below. If a slow run carried the marker past 14:11, an announcement would
    // be right and the silence could not be judged.
    ASSERT_LT(state.selectedDvrPoint(), QDateTime(day, QTime(14, 11)));
    EXPECT_TRUE(heardFrom(timeline, tellsSomething).empty())
        << toldTypes(heardFrom(timeline, tellsSomething)).join('\n').toStdString();

    // The record is not cleared in between, so it covers 14:10:00 to about 14:11:30 with one
    // minute boundary inside, hence exactly one event.
    MEROVA_TRY_VERIFY(state.selectedDvrPoint() >= QDateTime(day, QTime(14, 11, 30)), kWaitMs);
    const std::vector<Heard> told = heardFrom(timeline, tellsSomething);
    ASSERT_EQ(told.size(), 1u) << toldTypes(told).join('\n').toStdString();
    EXPECT_EQ(told.front().type, QAccessible::NameChanged);
    EXPECT_EQ(told.front().child, playItem);
    EXPECT_EQ(told.front().name, texts().accessiblePlayPosition().arg(QStringLiteral("14:11")));
}

TEST_P(AnnouncementsTest, ANewDayIsToldByTheDateAndTheTimelineOfThatDay) {
    ASSERT_TRUE(activateWindow());
    CameraDetailPage* page = openRecordedCamera();
    DateButton* date = page->bottomBar()->dateButton();
    const QDate chosen = QDate::currentDate().addDays(-1);
    heard().clear();
    page->state().setSelectedDvrDay(QDateTime(chosen, QTime(0, 0)));
    // The timeline is asked for again at each use and tested for null, so the check holds even if
    // the page puts another timeline in place for the new day.
    MEROVA_TRY_VERIFY(page->timeline() && page->timeline()->state().selectedDay().date() == chosen, kWaitMs);
    MEROVA_TRY_VERIFY(!heardFrom(page->timeline(), ofType(QAccessible::ObjectShow)).empty(), kWaitMs);

    const std::vector<Heard> dateTold = heardFrom(date, ofType(QAccessible::NameChanged));
    ASSERT_EQ(dateTold.size(), 1u) << toldTypes(heardFrom(date)).join('\n').toStdString();
    EXPECT_EQ(dateTold.front().name, date->text());
    // The month name comes from the test's own locale, which proves the button speaks the chosen
    // language and not merely that event and button agree.
    EXPECT_TRUE(date->text().contains(locale().monthName(chosen.month()))) << date->text().toStdString();
    const std::vector<Heard> shown = heardFrom(page->timeline(), ofType(QAccessible::ObjectShow));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().name, texts().accessibleTimeline());
    EXPECT_EQ(shown.front().description,
              texts().accessibleTimelineDay().arg(locale().toString(chosen, QLocale::LongFormat)));
}

TEST_P(AnnouncementsTest, RecordedPlaybackTicksTellNothingOnThePage) {
    ASSERT_TRUE(activateWindow());
    CameraDetailPage* page = openRecordedCamera();
    page->state().setSelectedDvrDay(QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
    MEROVA_TRY_VERIFY(page->timeline() &&
                          page->timeline()->state().selectedDay().date() == QDate::currentDate().addDays(-1),
                      kWaitMs);
    // Taken only after the wait above, so the reference belongs to the timeline that shows the
    // chosen day.
    TimelineWidgetState& state = page->timeline()->state();
    // The cursor has a place once the strip has measured its width.
    MEROVA_TRY_VERIFY(state.momentAt(0).has_value(), kWaitMs);
    // Starting on a full minute leaves the few ticks watched here well short of the next one,
    // where an announcement would be due.
    state.setCursorMoment(QDateTime(QDate::currentDate().addDays(-1), QTime(9, 30)));
    ASSERT_TRUE(state.playCursor());
    // The first tick settles what playing changed; the next three are the plain once-a-second ones.
    QSignalSpy ticks(&state, &TimelineWidgetState::changed);
    MEROVA_TRY_VERIFY(ticks.count() >= 1, kWaitMs);
    heard().clear();
    ticks.clear();
    MEROVA_TRY_VERIFY(ticks.count() >= 3, kWaitMs);
    std::vector<Heard> told;
    // Searches the record of all objects, not just the timeline, so a label or button that speaks
    // up on a tick fails the test too.
    for (const Heard& entry : heard())
        if (tellsSomething(entry))
            told.push_back(entry);
    EXPECT_TRUE(told.empty()) << toldTypes(told).join('\n').toStdString();
}

TEST_P(AnnouncementsTest, TheReconnectingNoteIsAnAlertToldOnceAsItComesUp) {
    answerLiveCamera();
    m_service.answer(kTotalRangeRoute, ok({{"to", 1'700'003'600}, {"from", 1'699'000'000}}));
    m_service.answer(kMonitoringRoute, ok({{"name", "cam-1"}, {"bytesIn", 1}, {"totalConnections", 1}}));
    m_service.answer(kClipListRoute, ok(nlohmann::json::array()));
    CameraDetailPage* page = openPage();
    MEROVA_TRY_VERIFY(page->state().view().clipList.has_value(), kWaitMs);
    FakeVideoPlayer* player = m_library->lastPlayer;
    ASSERT_TRUE(player);
    QLabel* note = page->videoCard()->reconnectingLabel();
    // Sends what a player reports once it runs: playing, then the size of the picture. Used first
    // to start from a running picture and later to take the note down between two errors.
    const auto resume = [player] {
        emit player->playingChanged(true);
        emit player->videoParamsChanged(1920, 1080);
    };
    resume();
    heard().clear();

    emit player->errorOccurred(QStringLiteral("loading failed"));
    // Checked without waiting, so the note has to come up within the signal's own call.
    ASSERT_TRUE(note->isVisible());
    // The page renders again while the note stays up: nothing more.
    page->state().showCameraInfo();
    page->state().showCameraInfo();
    const std::vector<Heard> alerts = heardFrom(note, ofType(QAccessible::Alert));
    const std::vector<Heard> shown = heardFrom(note, ofType(QAccessible::ObjectShow));
    ASSERT_EQ(alerts.size(), 1u) << toldTypes(heardFrom(note)).join('\n').toStdString();
    ASSERT_EQ(shown.size(), 1u) << "the bridge of the desktop tells an alert as it comes to show";
    // Both events must carry the alert role and the text at the moment they are sent; a text set
    // only afterwards would be missing from the record.
    for (const Heard& entry : {alerts.front(), shown.front()}) {
        EXPECT_EQ(entry.role, QAccessible::AlertMessage);
        EXPECT_EQ(entry.name, texts().reconnecting());
    }

    // The note has to go down first, since only coming up again is told anew.
    resume();
    heard().clear();
    emit player->errorOccurred(QStringLiteral("loading failed"));
    EXPECT_EQ(heardFrom(note, ofType(QAccessible::Alert)).size(), 1u) << "again when it comes up again";
}

INSTANTIATE_TEST_SUITE_P(Languages, AnnouncementsTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace merova
