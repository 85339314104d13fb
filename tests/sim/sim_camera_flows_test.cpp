// Whole flows of the camera view against merova-sim: the real CameraDetailPage with its widgets, real
// HTTP to the local service and real libmpv (headless: the page's player decodes with vo=null, so
// no display is needed). A tap on the timeline plays the recording and moves the marker at the
// playback speed, the day strip restarts the timeline on another day, a new clip is prepared and
// then plays in its own screen, and a ready clip is saved to disk (or not, when cancelled or cut
// short).

#include "sim_window_fixture.h"
#include "snapshot_picture.h"

#include "engine/url_launcher.h"
#include "languages/languages.h"
#include "screens/camera_view/camera_bottom_bar.h"
#include "screens/camera_view/camera_detail_page.h"
#include "screens/camera_view/camera_video_card.h"
#include "screens/camera_view/clip_creator_panel.h"
#include "screens/camera_view/clips_table.h"
#include "screens/watch_clip_screen.h"
#include "services/clip_download.h"
#include "state/app_context.h"
#include "widgets/alert_dialog.h"
#include "widgets/camera_view/day_strip.h"
#include "widgets/camera_view/timeline/timeline_widget.h"
#include "widgets/clip_save_dialog.h"
#include "widgets/navigator.h"
#include "widgets/snack_bar.h"
#include "widgets/time_picker_dialog.h"
#include "widgets/wheel_column.h"

#include "support/wait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

namespace merova {
namespace {

constexpr int kWaitMs = 30000;
const QString kCamera = QStringLiteral("cam-entrance");

// A recorded stretch of the displayed day, in local time.
struct Stretch {
    QDateTime from;
    QDateTime to;
};

// The first stretch of the day's ranges that holds at least `minutes` whole minutes.
std::optional<Stretch> stretchOf(const std::optional<DvrDailyResponseModel>& day, int minutes) {
    if (!day || !day->model || !day->model->ranges)
        return std::nullopt;
    for (const auto& range : *day->model->ranges) {
        if (!range.from || !range.duration || *range.duration < minutes * 60)
            continue;
        const QDateTime from = QDateTime::fromSecsSinceEpoch(*range.from);
        return Stretch{from, from.addSecs(*range.duration)};
    }
    return std::nullopt;
}

QDateTime toMinute(const QDateTime& moment) {
    return QDateTime(moment.date(), QTime(moment.time().hour(), moment.time().minute()));
}

// The position's forward steps, sampled every 50 ms: the recordings and the live stream are loops
// of a few segments, and at each discontinuity between them the position jumps back (or ahead),
// which must count for nothing.
class PlayedTime final {
public:
    explicit PlayedTime(const VideoPlayer& player) : m_player(player), m_last(player.position()) {}

    void sample() {
        const double now = m_player.position();
        const double step = now - std::exchange(m_last, now);
        if (step > 0 && step < kLargestStep)
            m_played += step;
    }
    double played() const { return m_played; }

private:
    static constexpr double kLargestStep = 2.0;
    const VideoPlayer& m_player;
    double m_last;
    double m_played = 0;
};

// Whether the player plays on for `seconds` of media within the bound.
bool playsOn(const VideoPlayer& player, double seconds, int milliseconds) {
    PlayedTime played(player);
    QDeadlineTimer deadline(milliseconds);
    while (played.played() < seconds && !deadline.hasExpired()) {
        test::waitUntil([] { return false; }, 50);
        played.sample();
    }
    return played.played() >= seconds;
}

// Media seconds played per second of wall time, measured over `milliseconds`.
double playbackRate(const VideoPlayer& player, int milliseconds) {
    PlayedTime played(player);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        test::waitUntil([] { return false; }, 50);
        played.sample();
    }
    return played.played() * 1000.0 / static_cast<double>(clock.elapsed());
}

QPushButton* buttonLabelled(const QList<QPushButton*>& buttons, const QString& text) {
    for (QPushButton* button : buttons)
        if (button->text() == text)
            return button;
    return nullptr;
}

// Turns a picker's wheel by key presses, as a keyboard user would.
void turnWheel(WheelColumn* wheel, int places) {
    for (int i = 0; i < std::abs(places); ++i)
        QTest::keyClick(wheel, places > 0 ? Qt::Key_Down : Qt::Key_Up);
}

class SimCameraFlowsTest : public test::SimWindowTest {
protected:
    void SetUp() override {
        SimWindowTest::SetUp();
        m_window.resize(1280, 800);
        m_navigator = new Navigator(&m_window);
        m_navigator->resize(m_window.size());
        m_navigator->replace(std::make_unique<QWidget>());
        m_window.show();
    }

    void closeWindows() override { delete m_navigator.data(); }

    void startSim(const QStringList& arguments = {}) {
        ASSERT_NO_FATAL_FAILURE(startService(arguments));
        ASSERT_NO_FATAL_FAILURE(signIn());
    }

    // The recording camera's page, loaded up to its clip list, with its timeline on today and the
    // live stream playing.
    CameraDetailPage* openPage() {
        auto owned = std::make_unique<CameraDetailPage>(kCamera);
        CameraDetailPage* page = owned.get();
        m_navigator->pushDialogPage(std::move(owned));
        MEROVA_TRY_VERIFY(page->state().view().clipList.has_value(), kWaitMs);
        MEROVA_TRY_VERIFY(page->timeline() != nullptr, kWaitMs);
        MEROVA_TRY_VERIFY(page->state().isPlaying(), kWaitMs);
        EXPECT_TRUE(playsOn(page->state().playback().surfacePlayer(), 0.5, kWaitMs))
            << "the live stream does not play";
        return page;
    }

    std::vector<MessageDialog*> openMessages() {
        std::vector<MessageDialog*> open;
        for (auto* dialog : m_window.findChildren<MessageDialog*>())
            if (dialog->isVisible())
                open.push_back(dialog);
        return open;
    }

    // Picks a time in the creator's time picker by turning its wheels, and confirms it.
    static void pickTime(ClipCreatorPanel* panel, bool start, const QTime& time) {
        (start ? panel->startTimeButton() : panel->endTimeButton())->click();
        TimePickerDialog* picker = panel->timePicker();
        ASSERT_TRUE(picker);
        turnWheel(picker->hourColumn(), time.hour() - picker->time().hour());
        turnWheel(picker->minuteColumn(), time.minute() - picker->time().minute());
        ASSERT_EQ(picker->time(), time);
        picker->confirmButton()->click();
        MEROVA_TRY_VERIFY(panel->timePicker() == nullptr, kWaitMs);
    }

    // Asks for a two-minute clip inside a recorded stretch of the displayed day through the creator
    // panel and its pickers; gives the clip's start and end, or none when today has no room yet.
    std::optional<Stretch> createClip(CameraDetailPage* page) {
        const auto stretch = stretchOf(page->state().view().dvrDailyResponse, 5);
        if (!stretch)
            return std::nullopt;
        const QDateTime start = toMinute(stretch->from).addSecs(120);
        const Stretch clip{start, start.addSecs(120)};

        page->bottomBar()->clipCreatorButton()->click();
        EXPECT_TRUE(page->state().view().isClipCreatorOpen);
        auto* panel = page->videoCard()->clipCreatorSlot()->findChild<ClipCreatorPanel*>();
        EXPECT_TRUE(panel);
        if (!panel)
            return std::nullopt;
        pickTime(panel, true, clip.from.time());
        pickTime(panel, false, clip.to.time());
        EXPECT_EQ(panel->startTimeButton()->text(), clip.from.toString(QStringLiteral("HH:mm")));
        EXPECT_EQ(panel->endTimeButton()->text(), clip.to.toString(QStringLiteral("HH:mm")));

        panel->createButton()->click();
        MEROVA_TRY_COMPARE(openMessages().size(), 1u, kWaitMs);
        if (openMessages().size() == 1) {
            EXPECT_EQ(openMessages().front()->messageLabel()->text().toStdString(),
                      "Your clip request was received; the clip can be played from the list once it is "
                      "ready.");
            openMessages().front()->button()->click();
            MEROVA_TRY_VERIFY(openMessages().empty(), kWaitMs);
        }
        return clip;
    }

    struct NewClipView {
        CameraDetailPage* page;
        ClipsTable* table;
        Stretch clip;
    };

    // Starts the service with clips ready the given seconds after their request, asks for a clip on
    // the camera page and opens the clip list. Gives none after a failure, or when today has no room
    // for a clip yet (the test is then skipped).
    std::optional<NewClipView> openClipListOnNewClip(int readySeconds) {
        startSim({QStringLiteral("--clip-ready-delay"), QString::number(readySeconds)});
        CameraDetailPage* page = openPage();
        if (HasFailure())
            return std::nullopt;
        const auto clip = createClip(page);
        if (HasFailure())
            return std::nullopt;
        if (!clip) {
            // GTEST_SKIP returns from where it stands, so it stands in a function of its own.
            [] { GTEST_SKIP() << "today holds no 5-minute recording yet (just after midnight)"; }();
            return std::nullopt;
        }
        page->bottomBar()->clipListButton()->click();
        EXPECT_TRUE(page->state().view().isClipListOpen);
        auto* table = page->videoCard()->clipListSlot()->findChild<ClipsTable*>();
        EXPECT_TRUE(table);
        if (!table)
            return std::nullopt;
        return NewClipView{page, table, *clip};
    }

    // The clip's row of the table, by its times; -1 when it has none. The service's own clips of
    // the demo account come before it.
    static int rowOf(const ClipsTable* table, const Stretch& clip) {
        const QString pattern = QStringLiteral("dd.MM.yyyy HH:mm");
        const QString times = clip.from.toString(pattern) + QStringLiteral(" - ") + clip.to.toString(pattern);
        for (int row = 0; row < table->table()->rowCount(); ++row)
            if (table->table()->item(row, 0) && table->table()->item(row, 0)->text() == times)
                return row;
        return -1;
    }

    // Presses "Clips" until the clip's row of the table turns ready (each press reloads the list).
    static bool pressClipsUntilReady(CameraDetailPage* page, ClipsTable* table, const Stretch& clip) {
        const auto ready = [table, clip] {
            const int row = rowOf(table, clip);
            return row >= 0 && table->processButton(row) &&
                   table->processButton(row)->objectName() == QStringLiteral("playClip");
        };
        QDeadlineTimer deadline(kWaitMs);
        while (!ready() && !deadline.hasExpired()) {
            page->bottomBar()->clipListButton()->click();
            test::waitUntil(ready, 1000);
        }
        return ready();
    }

    static std::optional<QString> readyClipUrl(const CameraDetailPage* page, const Stretch& asked) {
        const auto& list = page->state().view().clipList;
        if (!list || !list->model)
            return std::nullopt;
        const QString start = asked.from.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        for (const auto& clip : *list->model)
            if (clip.status == ClipsTable::kFinished && clip.fileUrl && clip.clipStartTime == start)
                return clip.fileUrl;
        return std::nullopt;
    }

    void setClipFileFault(const std::string& fault) {
        const auto client = m_sim.client();
        const auto answer = fault.empty()
                                ? client->Delete("/admin/faults/clipFile")
                                : client->Post("/admin/faults",
                                               nlohmann::json{{"route", "clipFile"}, {"fault", fault}}.dump(),
                                               "application/json");
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
    }

    struct TimelineTap {
        QDateTime target;
        int contentX = 0;
    };

    // Zooms today's timeline in all the way and clicks the middle of the minute ten minutes into a
    // recorded stretch of twelve; skips the test when today holds none yet.
    void tapTenMinutesIntoARecording(CameraDetailPage* page, TimelineTap& tap) {
        TimelineWidget* timeline = page->timeline();
        TimelineWidgetState& strip = timeline->state();
        const QDateTime today = page->state().currentDayDateTime();
        const auto stretch = stretchOf(page->state().view().dvrDailyResponse, 12);
        if (!stretch) {
            GTEST_SKIP() << "today holds no 12-minute recording yet (just after midnight)";
        }
        const QDateTime target = stretch->from.addSecs(600);
        // The strip measures the window on its first tick. Zoomed in all the way, the day is far
        // wider than the strip, so the moment is only under the pointer once the strip is scrolled.
        EXPECT_TRUE(test::waitUntil([&] { return strip.pixelsPerMinute() > 0; }, kWaitMs));
        for (int press = 0; press < 100 && strip.session().zoomLevel < TimelineWidgetState::kMaxZoom; ++press)
            page->bottomBar()->zoomInButton()->click();
        EXPECT_EQ(strip.session().zoomLevel, TimelineWidgetState::kMaxZoom);
        // The middle of the target's minute: a tap picks the minute under it.
        const double contentX = (today.secsTo(toMinute(target)) / 60.0 + 0.5) * strip.pixelsPerMinute();
        timeline->setScrollOffset(static_cast<int>(contentX) - 100);
        const int offset = timeline->scrollOffset();
        EXPECT_GT(offset, 0);
        const QPoint click(static_cast<int>(std::lround(contentX)) - offset,
                           TimelineWidget::kStripHeight / 2);
        QTest::mouseClick(timeline->viewport(), Qt::LeftButton, {}, click);
        tap = {target, click.x() + offset};
    }

    QWidget m_window;
    QPointer<Navigator> m_navigator;
};

TEST_F(SimCameraFlowsTest, TimelineTapPlaysTheRecordingAtTheChosenSpeedAndTheDayStripRestartsIt) {
    startSim();
    CameraDetailPage* page = openPage();
    ASSERT_FALSE(HasFailure());
    CameraBottomBar* bar = page->bottomBar();
    QPointer<TimelineWidget> timeline = page->timeline();
    TimelineWidgetState& strip = timeline->state();
    EXPECT_TRUE(page->state().isLiveMode());
    const QDateTime today = page->state().currentDayDateTime();
    EXPECT_EQ(strip.selectedDay().date(), today.date());

    TimelineTap tap;
    tapTenMinutesIntoARecording(page, tap);
    if (IsSkipped() || HasFailure())
        return;
    ASSERT_TRUE(strip.positionRuns());
    EXPECT_EQ(strip.selectedDvrPoint().toString(Qt::ISODate).toStdString(),
              toMinute(tap.target).toString(Qt::ISODate).toStdString())
        << "clicked at " << tap.contentX << ", " << strip.pixelsPerMinute() << " px/min";
    EXPECT_NEAR(strip.session().markerPosition, tap.contentX, 1e-9);
    MEROVA_TRY_VERIFY(!page->state().isLiveMode(), kWaitMs);
    VideoPlayer& player = page->state().playback().surfacePlayer();
    MEROVA_TRY_VERIFY(player.isPlaying() && page->state().isPlaying(), kWaitMs);
    EXPECT_TRUE(playsOn(player, 1.0, kWaitMs)) << "the recording does not play";
    ASSERT_FALSE(page->state().isLiveMode());

    // The marker moves once a second by the seconds played: p at 1x, 4p at 4x.
    EXPECT_EQ(strip.timer().interval(), 1000);
    std::vector<double> marks;
    const auto connection = QObject::connect(&strip.timer(), &QTimer::timeout, timeline,
                                             [&] { marks.push_back(strip.session().markerPosition); });
    const double p = strip.pixelsPerSecond();
    MEROVA_TRY_VERIFY(marks.size() >= 3, kWaitMs);
    for (size_t i = 1; i < marks.size(); ++i)
        EXPECT_NEAR(marks[i] - marks[i - 1], p, 1e-6) << "1x tick " << i;

    QPushButton* fourTimes = buttonLabelled(bar->speedButtons(), QStringLiteral("4X"));
    ASSERT_TRUE(fourTimes);
    fourTimes->click();
    MEROVA_TRY_COMPARE(player.rate(), 4.0, kWaitMs);
    EXPECT_EQ(page->state().playbackSpeed(), 4.0);
    marks.clear();
    MEROVA_TRY_VERIFY(marks.size() >= 3, kWaitMs);
    for (size_t i = 1; i < marks.size(); ++i)
        EXPECT_NEAR(marks[i] - marks[i - 1], 4 * p, 1e-6) << "4x tick " << i;
    QObject::disconnect(connection);

    // An earlier recorded day from the day strip: a new timeline on that day's ranges, its marker
    // hidden and standing still.
    const QList<CalendarDay> days = bar->dayStrip()->days();
    ASSERT_EQ(days.size(), kStripDayCount);
    qsizetype earlier = kDaysBeforeAndAfter - 1;
    while (earlier >= 0 && !days[earlier].hasRecords)
        --earlier;
    ASSERT_GE(earlier, 0) << "no recorded day before today";
    const QDateTime day = days[earlier].day;
    bar->dayStrip()->buttons()[earlier]->click();
    MEROVA_TRY_VERIFY(timeline.isNull() && page->timeline() != nullptr, kWaitMs);
    ASSERT_TRUE(page->timeline());
    TimelineWidgetState& restarted = page->timeline()->state();
    EXPECT_EQ(restarted.selectedDay().date(), day.date());
    EXPECT_EQ(page->state().selectedDvrDay().date(), day.date());
    ASSERT_TRUE(restarted.ranges().model && restarted.ranges().model->ranges);
    EXPECT_FALSE(restarted.ranges().model->ranges->isEmpty());
    for (const auto& range : *restarted.ranges().model->ranges) {
        const QDateTime from = QDateTime::fromSecsSinceEpoch(range.from.value_or(0));
        EXPECT_GE(from, day);
        EXPECT_LE(from.addSecs(range.duration.value_or(0)), day.addDays(1));
    }
    EXPECT_EQ(restarted.session().markerPosition, -1);
    EXPECT_FALSE(restarted.positionRuns());
    // Past the next tick: no timer of the old timeline moves the hidden marker.
    test::waitUntil([] { return false; }, 1500);
    EXPECT_EQ(restarted.session().markerPosition, -1);
}

// The on-video pause holds the picture and the marker together; resumed, the marker runs at the
// rate again and the speed buttons act.
TEST_F(SimCameraFlowsTest, TheOnVideoPauseStopsTheMarkerWithThePicture) {
    startSim();
    CameraDetailPage* page = openPage();
    ASSERT_FALSE(HasFailure());
    QPointer<TimelineWidget> timeline = page->timeline();
    TimelineTap tap;
    tapTenMinutesIntoARecording(page, tap);
    if (IsSkipped() || HasFailure())
        return;
    VideoPlayer& player = page->state().playback().surfacePlayer();
    MEROVA_TRY_VERIFY(!page->state().isLiveMode() && page->state().isPlaying(), kWaitMs);
    buttonLabelled(page->bottomBar()->speedButtons(), QStringLiteral("2X"))->click();
    MEROVA_TRY_COMPARE(player.rate(), 2.0, kWaitMs);
    ASSERT_TRUE(timeline);
    TimelineWidgetState& strip = timeline->state();

    std::vector<double> marks;
    const auto connection = QObject::connect(&strip.timer(), &QTimer::timeout, timeline,
                                             [&] { marks.push_back(strip.session().markerPosition); });
    const auto pressOnVideoButton = [&] {
        QTest::mouseMove(page->surface(), QPoint(100, 100));
        QTest::mouseMove(page->surface(), QPoint(101, 101));
        auto* button = page->videoCard()->playerControls()->findChild<QToolButton*>("playPauseButton");
        ASSERT_TRUE(button);
        MEROVA_TRY_VERIFY(button->isVisible(), kWaitMs);
        QTest::mouseClick(button, Qt::LeftButton);
    };

    pressOnVideoButton();
    MEROVA_TRY_VERIFY(player.isPaused(), kWaitMs);
    const double pausedAt = strip.session().markerPosition;
    const double pausedPosition = player.position();
    marks.clear();
    // Three ticks of the marker's timer, about 3 s.
    MEROVA_TRY_VERIFY(marks.size() >= 3, kWaitMs);
    EXPECT_EQ(strip.session().markerPosition, pausedAt);
    EXPECT_NEAR(player.position(), pausedPosition, 0.05);

    pressOnVideoButton();
    MEROVA_TRY_VERIFY(!player.isPaused() && player.isPlaying(), kWaitMs);
    marks.clear();
    MEROVA_TRY_VERIFY(marks.size() >= 3, kWaitMs);
    for (size_t i = 1; i < marks.size(); ++i)
        EXPECT_NEAR(marks[i] - marks[i - 1], 2 * strip.pixelsPerSecond(), 1e-6) << "2x tick " << i;
    QObject::disconnect(connection);
    // The speed buttons act on the resumed recording.
    buttonLabelled(page->bottomBar()->speedButtons(), QStringLiteral("4X"))->click();
    MEROVA_TRY_COMPARE(player.rate(), 4.0, kWaitMs);
}

TEST_F(SimCameraFlowsTest, NewClipIsPreparedThenPlaysInItsOwnScreenLeavingTheCameraPlayerAlone) {
    const auto opened = openClipListOnNewClip(3);
    if (!opened)
        return;
    auto [page, table, clip] = *opened;
    // The newest clip, last in the table.
    MEROVA_TRY_VERIFY(rowOf(table, clip) >= 0 && table->processButton(rowOf(table, clip)), kWaitMs);
    const int row = rowOf(table, clip);
    ASSERT_GE(row, 0);
    EXPECT_EQ(row, table->table()->rowCount() - 1);
    ASSERT_TRUE(table->processButton(row));
    EXPECT_EQ(table->processButton(row)->objectName(), QStringLiteral("clipPending"));

    ASSERT_TRUE(pressClipsUntilReady(page, table, clip));
    QToolButton* play = table->processButton(row);
    ASSERT_TRUE(play->isEnabled());

    VideoPlayer& cameraPlayer = page->state().playback().surfacePlayer();
    play->click();
    MEROVA_TRY_VERIFY(m_window.findChild<WatchClipScreen*>() != nullptr, kWaitMs);
    QPointer<WatchClipScreen> screen = m_window.findChild<WatchClipScreen*>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(m_navigator->depth(), 3);
    VideoPlayer& clipPlayer = screen->state().playback().surfacePlayer();
    EXPECT_NE(&clipPlayer, &cameraPlayer);
    EXPECT_EQ(screen->state().fileUrl(), readyClipUrl(page, clip).value_or(QString()));
    MEROVA_TRY_VERIFY(screen->state().isClipPlaying(), kWaitMs);
    ASSERT_TRUE(playsOn(clipPlayer, 0.5, kWaitMs)) << "the clip does not play";

    const double normal = playbackRate(clipPlayer, 2000);
    QPushButton* fourTimes = buttonLabelled(screen->speedButtons(), QStringLiteral("4X"));
    ASSERT_TRUE(fourTimes);
    fourTimes->click();
    MEROVA_TRY_COMPARE(clipPlayer.rate(), 4.0, kWaitMs);
    EXPECT_EQ(screen->state().clipPlaybackSpeed(), 4.0);
    const double fast = playbackRate(clipPlayer, 2000);
    std::cout << "clip position per second: 1x " << normal << ", 4x " << fast << ", ratio "
              << (normal > 0 ? fast / normal : 0) << std::endl;
    ASSERT_GT(normal, 0.3);
    EXPECT_GT(fast / normal, 2.5);
    EXPECT_TRUE(clipPlayer.isPlaying());

    // Back on the camera view, its player has gone on playing live, at its own speed.
    screen->backButton()->click();
    MEROVA_TRY_VERIFY(screen.isNull(), kWaitMs);
    EXPECT_EQ(m_navigator->depth(), 2);
    EXPECT_TRUE(page->state().isLiveMode());
    EXPECT_TRUE(cameraPlayer.isPlaying());
    EXPECT_EQ(cameraPlayer.rate(), 1.0);
    EXPECT_TRUE(playsOn(cameraPlayer, 1.0, kWaitMs)) << "the camera's live stream stopped";
}

TEST_F(SimCameraFlowsTest, ReadyClipSavesItsBytesAndACancelOrACutShortAnswerLeavesNoFile) {
    const auto opened = openClipListOnNewClip(1);
    if (!opened)
        return;
    auto [page, table, clip] = *opened;
    ASSERT_TRUE(pressClipsUntilReady(page, table, clip));
    const auto url = readyClipUrl(page, clip);
    ASSERT_TRUE(url);

    const auto client = m_sim.client();
    const auto served = client->Get(QUrl(*url).path().toStdString());
    ASSERT_TRUE(served);
    ASSERT_EQ(served->status, 200);
    ASSERT_GT(served->body.size(), 1000u);
    const QByteArray expected = QByteArray::fromStdString(served->body);
    EXPECT_EQ(expected.mid(4, 4), QByteArray("ftyp"));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Languages& texts = Languages::of();
    const ClipDownloads& downloads = AppContext::instance().clipDownloads();
    const auto filesIn = [&folder] { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); };

    // Saved: the file holds the service's bytes.
    const QString saved = folder.filePath(QStringLiteral("clip.mp4"));
    QPointer<ClipSaveCard> card = startClipSave(&m_window, QUrl(*url), saved);
    ASSERT_TRUE(card);
    MEROVA_TRY_VERIFY(!downloads.anyRunning(), kWaitMs);
    EXPECT_EQ(card->titleLabel()->text(), texts.clipSaved());
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == expected) << "the saved file differs from the service's clip";
    file.close();
    card->button()->click();
    MEROVA_TRY_VERIFY(card.isNull(), kWaitMs);

    // Cancelled while the service holds the answer back: no file, no leftover.
    setClipFileFault("latency:4000");
    const QString cancelled = folder.filePath(QStringLiteral("cancelled.mp4"));
    card = startClipSave(&m_window, QUrl(*url), cancelled);
    ASSERT_TRUE(card);
    test::waitUntil([] { return false; }, 500);
    ASSERT_TRUE(downloads.anyRunning());
    EXPECT_EQ(card->button()->text(), texts.clipSaveCancel());
    card->button()->click();
    MEROVA_TRY_VERIFY(card.isNull() && !downloads.anyRunning(), kWaitMs);
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_EQ(filesIn(), QStringList{QStringLiteral("clip.mp4")});

    // Cut off halfway through the body: a clear message and no file.
    setClipFileFault("drop-mid");
    const QString dropped = folder.filePath(QStringLiteral("dropped.mp4"));
    card = startClipSave(&m_window, QUrl(*url), dropped);
    ASSERT_TRUE(card);
    MEROVA_TRY_VERIFY(!downloads.anyRunning(), kWaitMs);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->titleLabel()->text(), texts.clipSaveFailed());
    EXPECT_EQ(card->statusLabel()->text(), texts.clipSaveConnectionDropped());
    EXPECT_EQ(card->button()->text(), texts.clipSaveClose());
    EXPECT_FALSE(QFile::exists(dropped));
    EXPECT_EQ(filesIn(), QStringList{QStringLiteral("clip.mp4")});
    setClipFileFault("");
}

// Remembers the links it is asked to open instead of opening them.
class RecordingLauncher final : public UrlLauncher {
public:
    bool launch(const QUrl& url) override {
        launched << url;
        return true;
    }
    bool openFolder(const QString& path) override {
        folders << path;
        return true;
    }
    QList<QUrl> launched;
    QStringList folders;
};

TEST_F(SimCameraFlowsTest, ALiveSnapshotIsSavedWithAMessageWhoseActionOpensTheFolder) {
    startSim();
    CameraDetailPage* page = openPage();
    ASSERT_FALSE(HasFailure());
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    const QString folder = QDir(pictures.path()).filePath(QStringLiteral("Merova"));
    page->state().snapshots().setFolder(folder);
    RecordingLauncher launcher;
    AppContext::instance().setLinkLauncher(&launcher);

    page->state().takeSnapshot();
    MEROVA_TRY_VERIFY(SnackBar::current() && SnackBar::current()->actionButton(), kWaitMs);
    QPointer<SnackBar> bar = SnackBar::current();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->text(), "Snapshot saved");
    EXPECT_EQ(bar->actionButton()->text(), "Open folder");
    const QStringList files = QDir(folder).entryList({QStringLiteral("Entrance *.png")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
    EXPECT_TRUE(test::isPictureFile(QDir(folder).filePath(files.front()), QSize(640, 360)));

    QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
    EXPECT_EQ(launcher.folders, QStringList{folder});
    EXPECT_TRUE(launcher.launched.isEmpty());
    MEROVA_TRY_VERIFY(bar.isNull(), kWaitMs);
    AppContext::instance().setLinkLauncher(nullptr);
}

} // namespace
} // namespace merova
