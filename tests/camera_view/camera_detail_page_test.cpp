/*
 * Runs the camera detail page in a window against canned service answers and a fake video player,
 * and checks what the page shows, which requests it sends and which streams it opens. A test first
 * registers its answers, then opens the page, which starts loading by itself, and then clicks,
 * presses keys or emits the player's signals. The service, the player's call record, the navigator
 * and the window belong to the fixture, so they can still be read after the page is gone. Popping
 * the navigator deletes the page, so tests that look past that point hold it in a QPointer.
 */
#include "screens/camera_view/camera_bottom_bar.h"
#include "screens/camera_view/camera_detail_page.h"
#include "screens/camera_view/camera_info_panel.h"
#include "screens/camera_view/camera_video_card.h"
#include "state/app_context.h"
#include "state/shortcut_registry.h"
#include "widgets/alert_dialog.h"
#include "widgets/camera_view/timeline/timeline_widget.h"
#include "widgets/navigator.h"
#include "widgets/segmented_toggle.h"
#include "widgets/shortcut_help_overlay.h"
#include "widgets/side_panel.h"
#include "widgets/video_zoom_overlay.h"

#include "camera_page_fixture.h"
#include "support/fake_video_player.h"
#include "support/held_answer.h"
#include "support/wait.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace merova {
namespace {

using namespace test;

// Limit for the waits on a condition. Checks that something does not happen use short fixed pauses
// instead, because they have no condition to wait for.
constexpr int kWaitMs = 10000;
// Used both to register the answer and to count the requests, so a check that nothing was sent
// looks at the same route that would have been answered.
const std::string kStopStreamingRoute = "PUT /api/v1/Stream/DisconnectStreaming/cam-1";
// The camera record carries this address and the tests compare it with what the player opened. The
// recorded address differs from it, so the list of opened streams tells live from recorded
// playback.
const QString kLiveUrl = QStringLiteral("http://127.0.0.1:9/cam-1/live.m3u8");
const QString kRecordedUrl = QStringLiteral("http://127.0.0.1:9/cam-1/live-1767000000-3600.m3u8");

// A refusal arrives with status 200 and says so only in the body, so the page has to read the
// success flag to notice it.
CannedAnswer refused() {
    return {200, R"({"success":false,"message":null,"errorMessage":"refused"})"};
}

// The two names differ on purpose of the checks: the video card is expected to show displayName
// ("Garden gate"), so showing name ("Garden") would fail.
CannedAnswer cameraRecord(int streamStatus, bool recording = false) {
    return ok({{"id", "cam-1"},
               {"name", "Garden"},
               {"liveStream",
                {{"streamUrl", kLiveUrl.toStdString()},
                 {"displayName", "Garden gate"},
                 {"videoCodec", "H264"},
                 {"streamStatus", streamStatus},
                 {"isRecording", recording}}}});
}

// A zero at either end counts as no usable recording window, just as a refused answer does; the
// recording parts test passes such values through here.
CannedAnswer totalRange(qint64 from, qint64 to) {
    return ok({{"to", to}, {"from", from}});
}

// The window is 3600 wide and holds a single range with a duration of 600 at its start, so the day
// is only partly recorded.
CannedAnswer dayRanges() {
    return ok({{"streamId", "cam-1"},
               {"recordStartDate", 1'700'000'000},
               {"recordEndDate", 1'700'003'600},
               {"ranges", nlohmann::json::array({{{"duration", 600}, {"from", 1'700'000'000}}})}});
}

// The information panel prints bytesIn as it stands: 512 here becomes "512 Kbps" there.
CannedAnswer monitoring(qint64 bytesIn, qint64 viewers) {
    return ok({{"name", "cam-1"}, {"bytesIn", bytesIn}, {"bytesOut", 0}, {"totalConnections", viewers}});
}

// Asks whether the widget is hidden by itself or by a parent below the window, not whether the
// window is on screen. A null widget counts as not shown, so callers need no check of their own.
bool shown(const QWidget* widget) {
    return widget && widget->isVisibleTo(widget->window());
}

// Adds the canned camera and the dialog searches that the tests share. The answers have to be
// registered before the page opens, since loading begins with the opening.
class CameraPageTest : public test::CameraPageFixture {
protected:
    // A camera that answers every load: status, total range and monitoring figures as given.
    void serveCamera(int streamStatus,
                     std::optional<std::pair<qint64, qint64>> range = std::pair<qint64, qint64>{
                         1'699'000'000, 1'700'003'600}) {
        // Calling this again, or answering one of these routes afterwards, puts the newer answer
        // in force; the table-driven tests rely on that to change the camera between rounds.
        m_service.answer(kStreamRoute, cameraRecord(streamStatus));
        // Without a range the service refuses the request, which is a different path from an
        // answer that holds a zero.
        m_service.answer(kTotalRangeRoute, range ? totalRange(range->first, range->second) : refused());
        m_service.answer(kDayRangesRoute, dayRanges());
        m_service.answer(kMonitoringRoute, monitoring(512, 3));
        // An empty list is still an answer: it gives the view a clip list value, and
        // openLoadedPage() waits for exactly that.
        m_service.answer(kClipListRoute, ok(nlohmann::json::array()));
    }

    // Opens the page and waits for the whole loading sequence (the clip list is its last request).
    CameraDetailPage* openLoadedPage() {
        // The navigator decides how long the page lives, so the returned pointer is good only
        // until the page is popped or closed.
        CameraDetailPage* page = openPage();
        // The request going out is not enough, as its answer may still be on the way. The second
        // wait sees the answer in the view's state, so tests that count requests afterwards start
        // from a settled number.
        MEROVA_TRY_VERIFY(!m_service.requests(kClipListRoute).empty(), kWaitMs);
        MEROVA_TRY_VERIFY(page->state().view().clipList.has_value(), kWaitMs);
        return page;
    }

    // A served recording starts, then its playback fails.
    void failRecordedPlayback(CameraDetailPage& page) {
        FakeVideoPlayer* player = m_library->lastPlayer;
        // A fatal assertion leaves only this helper, not the test that called it, which is why
        // callers still check that a question opened.
        ASSERT_TRUE(player);
        // The recording has to be opened before the error is emitted. The same error during live
        // playback brings up the reconnecting note instead of a question.
        page.state().playback().openRecorded(kRecordedUrl, QDateTime::currentDateTime());
        emit player->errorOccurred(QStringLiteral("loading failed"));
    }

    std::vector<ConfirmDialog*> openQuestions() {
        // Visible dialogs alone count, so one that has closed but still exists as a child of the
        // window is left out. Search again after each answer instead of keeping the list, since
        // its pointers do not outlive the dialogs.
        std::vector<ConfirmDialog*> open;
        for (auto* dialog : m_window.findChildren<ConfirmDialog*>())
            if (dialog->isVisible())
                open.push_back(dialog);
        return open;
    }

    std::vector<MessageDialog*> openMessages() {
        // Works like openQuestions(), for the dialogs that report a result and have a single
        // button.
        std::vector<MessageDialog*> open;
        for (auto* dialog : m_window.findChildren<MessageDialog*>())
            if (dialog->isVisible())
                open.push_back(dialog);
        return open;
    }
};

TEST_F(CameraPageTest, BeforeTheCameraRecordOnlyABlackSurfaceWithTheBackButtonShows) {
    serveCamera(1);
    // Replaces the plain answer that serveCamera() registered for this route. The other routes
    // stay answered, so loading can go on once this one is released.
    HeldAnswer held(cameraRecord(1));
    m_service.on(kStreamRoute, held.handler());
    CameraDetailPage* page = openPage();
    // From here until the release the request has reached the service but has no answer, which
    // fixes the page in the state the next checks describe.
    MEROVA_TRY_VERIFY(held.arrived(), kWaitMs);

    EXPECT_TRUE(shown(page->backButton()));
    EXPECT_FALSE(shown(page->logo()));
    EXPECT_FALSE(shown(page->videoCard()));
    EXPECT_FALSE(shown(page->bottomBar()));
    EXPECT_EQ(page->palette().color(QPalette::Window), QColor(Qt::black));

    held.release();
    MEROVA_TRY_VERIFY(shown(page->videoCard()), kWaitMs);
    EXPECT_TRUE(shown(page->logo()));
    EXPECT_TRUE(shown(page->bottomBar()));
    EXPECT_EQ(page->videoCard()->cameraNameLabel()->text(), QStringLiteral("Garden gate"));
    // The name's shadowed label covers its text only, not the video beside it (which would have
    // its shadow drawn again with every frame).
    const QLabel* name = page->videoCard()->cameraNameLabel();
    EXPECT_EQ(name->width(), name->sizeHint().width());
    EXPECT_LT(name->width(), page->videoCard()->width() / 2);
    // value(0) gives an empty string while nothing has been opened, so the list can be polled
    // before its first entry exists.
    MEROVA_TRY_COMPARE(m_library->lastCalls->opened.value(0), kLiveUrl, kWaitMs);

    // The back button closes the view, also while it is black.
    page->backButton()->click();
    // With the camera page open the depth is 2; 1 means that only the entry below it is left.
    EXPECT_EQ(m_navigator->depth(), 1);
}

TEST_F(CameraPageTest, WithoutACameraRecordTheBackButtonStillLeads) {
    m_service.answer(kStreamRoute, refused());
    CameraDetailPage* page = openPage();
    MEROVA_TRY_VERIFY(!m_service.requests(kStreamRoute).empty(), kWaitMs);
    // A condition that never comes true turns the wait into a fixed pause of 200 ms. It gives a
    // wrongly sent follow-up request or a wrongly shown card time to appear before the checks that
    // expect neither.
    test::waitUntil([] { return false; }, 200);
    EXPECT_FALSE(shown(page->videoCard()));
    // The total range is asked for only after a usable camera record, so a refused record ends the
    // loading sequence here.
    EXPECT_TRUE(m_service.requests(kTotalRangeRoute).empty());
    QPointer<CameraDetailPage> watched(page);
    page->backButton()->click();
    EXPECT_EQ(m_navigator->depth(), 1);
    // Closing takes the page off the navigator at once, but its deletion may come later, so both
    // the page and its player are waited for. The call record outlives the player and can be read
    // afterwards.
    MEROVA_TRY_VERIFY(watched.isNull(), kWaitMs);
    MEROVA_TRY_VERIFY(m_library->lastCalls->destroyed, kWaitMs);
    EXPECT_TRUE(m_library->lastCalls->disposed);
}

TEST_F(CameraPageTest, BadgesFollowTheStreamStatus) {
    struct Case {
        int status;
        bool live;
        bool recording;
    };
    // Statuses 4 and 8 show both badges, 0 and 1 the live badge alone, and 2, 5 and 6 neither.
    // serveCamera() leaves isRecording false in each round, so the recording badge has to follow
    // from the status and not from that flag.
    const Case cases[] = {{4, true, true},   {8, true, true},  {2, false, false}, {5, false, false},
                          {6, false, false}, {1, true, false}, {0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        serveCamera(c.status);
        CameraDetailPage* page = openPage();
        MEROVA_TRY_VERIFY(shown(page->videoCard()), kWaitMs);
        const CameraVideoCard* card = page->videoCard();
        EXPECT_EQ(shown(card->liveBadge()), c.live);
        EXPECT_EQ(shown(card->recordingBadge()), c.recording);
        if (c.live) {
            // The position is mapped to the card because the badge's own coordinates are relative
            // to its parent. Expected are 20 pixels from the left and 50 from the top of the
            // card's contents.
            EXPECT_EQ(card->liveBadge()->mapTo(card, QPoint(0, 0)),
                      card->contentsRect().topLeft() + QPoint(20, 50));
        }
        if (c.live && c.recording) {
            // QRect::right() is the last pixel inside the badge, hence the extra 1. A live badge
            // at x 20 with width 40 has right() 59; a recording badge at x 70 then gives 70 - 59 -
            // 1 = 10 free pixels.
            EXPECT_EQ(card->recordingBadge()->x() - card->liveBadge()->geometry().right() - 1, 10);
        }
        // Each round opens a page of its own, so this one is popped and given a moment before the
        // next camera is served.
        m_navigator->pop();
        test::waitUntil([] { return false; }, 20);
    }
}

TEST_F(CameraPageTest, RecordingPartsShowOnlyWithAUsableRecordingWindow) {
    struct Case {
        const char* name;
        std::optional<std::pair<qint64, qint64>> range;
        bool recordings;
    };
    // Three ways to have no usable window, which must all look the same, and one complete window
    // as the counterpart.
    const Case cases[] = {{"from 0", std::pair<qint64, qint64>{0, 1'700'003'600}, false},
                          {"to 0", std::pair<qint64, qint64>{1'699'000'000, 0}, false},
                          {"no total range", std::nullopt, false},
                          {"both", std::pair<qint64, qint64>{1'699'000'000, 1'700'003'600}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveCamera(1, c.range);
        CameraDetailPage* page = openLoadedPage();
        const CameraBottomBar* bar = page->bottomBar();
        // When the row is expected to be hidden this wait can end at once. Those rounds mean
        // something because openLoadedPage() has already run the loading sequence to its end, so
        // the range answer has been dealt with.
        MEROVA_TRY_COMPARE(shown(bar->timelineRow()), c.recordings, kWaitMs);
        EXPECT_EQ(shown(bar->speedGroup()), c.recordings);
        EXPECT_EQ(shown(bar->dayStripSlot()), c.recordings);
        EXPECT_EQ(shown(bar->dateButtonSlot()), c.recordings);
        // These three buttons do not depend on recordings: they must be there, at their minimum
        // size, in every round of the table.
        for (const QPushButton* button :
             {bar->clipCreatorButton(), bar->clipListButton(), bar->cameraInfoButton()}) {
            EXPECT_TRUE(shown(button)) << button->objectName().toStdString();
            EXPECT_GE(button->width(), 120);
            EXPECT_GE(button->height(), 36);
        }
        EXPECT_EQ(bar->clipCreatorButton()->text(), QStringLiteral("Create a Clip"));
        EXPECT_EQ(bar->clipListButton()->text(), QStringLiteral("Clips"));
        EXPECT_EQ(bar->cameraInfoButton()->text(), QStringLiteral("Camera"));
        if (c.recordings) {
            // Must be fatal: front() and back() on an empty list are undefined.
            ASSERT_EQ(bar->speedButtons().size(), 5);
            EXPECT_EQ(bar->speedButtons().front()->text(), QStringLiteral("1X"));
            EXPECT_EQ(bar->speedButtons().back()->text(), QStringLiteral("8X"));
            EXPECT_EQ(bar->timelineSlot()->height(), 80);
            EXPECT_TRUE(shown(page->videoCard()->recordingStartLabel()));
            EXPECT_TRUE(page->videoCard()->recordingStartLabel()->text().startsWith(
                QStringLiteral("Start Of Recording ")));
            EXPECT_TRUE(page->videoCard()->recordingEndLabel()->text().startsWith(
                QStringLiteral("End Of Recording ")));
        }
        m_navigator->pop();
        test::waitUntil([] { return false; }, 20);
    }
}

TEST_F(CameraPageTest, PanelButtonsOpenExactlyOnePanelAndCloseButtonsOnlyTheirOwn) {
    serveCamera(1);
    CameraDetailPage* page = openLoadedPage();
    CameraVideoCard* card = page->videoCard();
    CameraBottomBar* bar = page->bottomBar();
    SidePanel* info = card->infoPanel();
    SidePanel* creator = card->clipCreatorPanel();
    SidePanel* clips = card->clipListPanel();
    // Reads all three flags on every call, so a comparison also fails when a panel that should
    // have closed is still open.
    const auto openPanels = [&] { return std::tuple(info->isOpen(), creator->isOpen(), clips->isOpen()); };

    // Loading has already asked for the clip list, so the later checks count from here instead of
    // from zero.
    const size_t clipLoads = m_service.requests(kClipListRoute).size();
    bar->cameraInfoButton()->click();
    EXPECT_EQ(openPanels(), std::tuple(true, false, false));
    bar->clipListButton()->click();
    EXPECT_EQ(openPanels(), std::tuple(false, false, true));
    // Opening the clip list asks the service for it again. Opening the creator afterwards must
    // leave the count where it is.
    MEROVA_TRY_COMPARE(m_service.requests(kClipListRoute).size(), clipLoads + 1, kWaitMs);
    bar->clipCreatorButton()->click();
    EXPECT_EQ(openPanels(), std::tuple(false, true, false));
    EXPECT_EQ(m_service.requests(kClipListRoute).size(), clipLoads + 1);

    // An open panel slides to its full width at the right edge, as high as the card.
    creator->finishSlide();
    EXPECT_EQ(creator->geometry(),
              QRect(card->width() - SidePanel::kOpenWidth, 0, SidePanel::kOpenWidth, card->height()));
    EXPECT_TRUE(shown(card->clipCreatorSlot()));

    // Two panels open at once (the creator and, below it, the information): each close button
    // closes its own.
    page->state().flipInfoPanel();
    EXPECT_EQ(openPanels(), std::tuple(true, true, false));
    creator->closeButton()->click();
    EXPECT_EQ(openPanels(), std::tuple(true, false, false));
    info->finishSlide();
    info->closeButton()->click();
    EXPECT_EQ(openPanels(), std::tuple(false, false, false));
    // The panel counts as closed from the click on, while its widget may stay visible during the
    // slide. Hence isOpen() is checked before the slide ends and isVisible() after it.
    info->finishSlide();
    EXPECT_FALSE(info->isVisible());
}

TEST_F(CameraPageTest, GoLiveBoxHoldsTheButtonOnlyInRecordedPlayback) {
    serveCamera(1);
    CameraDetailPage* page = openLoadedPage();
    CameraVideoCard* card = page->videoCard();
    EXPECT_FALSE(shown(card->goLiveButton()));

    // What a served recording's start leaves in the view.
    page->state().playback().openRecorded(kRecordedUrl, QDateTime::currentDateTime());
    ASSERT_TRUE(shown(card->goLiveButton()));
    EXPECT_EQ(card->goLiveButton()->text(), QStringLiteral("Go Live"));
    const QRect box = card->goLiveBox()->geometry();
    // Both right edges are last pixels inside their rectangles, so their difference is the
    // distance itself and needs no correction by 1. The same holds for the bottom edges.
    EXPECT_EQ(card->contentsRect().right() - box.right(), 50);
    EXPECT_EQ(card->contentsRect().bottom() - box.bottom(), 80);

    // Counted just before the click, so that Go Live has to open exactly one stream, and that the
    // live one.
    const qsizetype opened = m_library->lastCalls->opened.size();
    card->goLiveButton()->click();
    EXPECT_TRUE(page->state().isLiveMode());
    EXPECT_FALSE(shown(card->goLiveButton()));
    ASSERT_EQ(m_library->lastCalls->opened.size(), opened + 1);
    EXPECT_EQ(m_library->lastCalls->opened.back(), kLiveUrl);
}

// Only the button of the speed in force is blue, through every change of speed and back to live.
TEST_F(CameraPageTest, TheSpeedInForceIsTheOneBlueSpeedButton) {
    serveCamera(1);
    CameraDetailPage* page = openLoadedPage();
    const QList<QPushButton*> buttons = page->bottomBar()->speedButtons();
    ASSERT_EQ(buttons.size(), 5);
    // Returns the texts of every blue button, not just the first. Comparing with a list of one
    // therefore fails both when no button is blue and when two are.
    const auto blue = [&] {
        QStringList rates;
        for (QPushButton* button : buttons) {
            if (button->styleSheet().contains(QStringLiteral("background: #2196F3")))
                rates << button->text();
        }
        return rates;
    };
    EXPECT_EQ(blue(), QStringList{QStringLiteral("1X")});

    // What a served recording's start leaves in the view.
    page->state().playback().openRecorded(kRecordedUrl, QDateTime::currentDateTime());
    FakeVideoPlayer* player = m_library->lastPlayer;
    ASSERT_TRUE(player);
    // The page learns from these two signals that the picture is playing and how large it is; here
    // they put the recording in a running state before the speed changes.
    emit player->playingChanged(true);
    emit player->videoParamsChanged(1920, 1080);
    // The numbers are positions in the row of buttons: 1 is "2X", 3 is "6X" and 4 is "8X". The
    // order goes up, down and up again, so a button left blue from an earlier press would show.
    // The first entry spells out std::pair because the type of the list is deduced from it.
    for (const auto& [press, expected] : {std::pair{3, "6X"}, {1, "2X"}, {4, "8X"}}) {
        buttons[press]->click();
        EXPECT_EQ(blue(), QStringList{QLatin1String(expected)});
    }
    // Leaving the recording at 8X must also bring the speed back to 1X.
    page->videoCard()->goLiveButton()->click();
    EXPECT_EQ(blue(), QStringList{QStringLiteral("1X")});
}

TEST_F(CameraPageTest, ReconnectingNoteShowsInTheMiddleOfTheVideoUntilPlaybackResumes) {
    serveCamera(1);
    CameraDetailPage* page = openLoadedPage();
    CameraVideoCard* card = page->videoCard();
    FakeVideoPlayer* player = m_library->lastPlayer;
    ASSERT_TRUE(player);
    // Playback counts as resumed after the same two reports that follow a start. The first call
    // gets the live stream running, the second ends the reconnecting state.
    const auto resume = [player] {
        emit player->playingChanged(true);
        emit player->videoParamsChanged(1920, 1080);
    };
    resume();
    EXPECT_FALSE(shown(card->reconnectingLabel()));

    // No recording has been opened, so the error hits the live stream and must lead to the note
    // and not to a question.
    emit player->errorOccurred(QStringLiteral("loading failed"));
    ASSERT_TRUE(shown(card->reconnectingLabel()));
    EXPECT_EQ(card->reconnectingLabel()->text(), QStringLiteral("Reconnecting..."));
    // A screen reader gets it as an alert that says the note.
    QAccessibleInterface* note = QAccessible::queryAccessibleInterface(card->reconnectingLabel());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->role(), QAccessible::AlertMessage);
    EXPECT_EQ(note->text(QAccessible::Name), QStringLiteral("Reconnecting..."));
    EXPECT_FALSE(note->state().invisible);
    // Centres are whole pixels, so a label with an even width in a card with an odd one, or the
    // reverse, cannot match exactly. A total offset of 1 is allowed for that.
    const QPoint offCentre = card->reconnectingLabel()->geometry().center() - card->contentsRect().center();
    EXPECT_LE(offCentre.manhattanLength(), 1);
    // Over the picture, not under it.
    const QObjectList layers = card->children();
    // Qt paints later children above earlier siblings, so the label needs the higher index.
    EXPECT_GT(layers.indexOf(card->reconnectingLabel()), layers.indexOf(card->surface()));

    resume();
    EXPECT_FALSE(shown(card->reconnectingLabel()));
}

TEST_F(CameraPageTest, FailedRecordingAsksWithGoLiveWhichReturnsToTheLiveStream) {
    serveCamera(1);
    CameraDetailPage* page = openLoadedPage();
    failRecordedPlayback(*page);
    // Fatal, because front() in the next line needs an entry.
    ASSERT_EQ(openQuestions().size(), 1u);
    ConfirmDialog* question = openQuestions().front();
    EXPECT_EQ(question->messageLabel()->text(), QStringLiteral("The recording could not be played."));
    EXPECT_EQ(question->cancelButton()->text(), QStringLiteral("Close"));
    EXPECT_EQ(question->confirmButton()->text(), QStringLiteral("Go Live"));
    // A failed recording is not retried behind the question, so the note of the live stream must
    // stay away.
    EXPECT_FALSE(shown(page->videoCard()->reconnectingLabel()));

    question->confirmButton()->click();
    MEROVA_TRY_VERIFY(openQuestions().empty(), kWaitMs);
    EXPECT_TRUE(page->state().isLiveMode());
    EXPECT_EQ(m_library->lastCalls->opened.back(), kLiveUrl);
}

TEST_F(CameraPageTest, EscapeAnswersTheFailedRecordingQuestionAsItsCloseButton) {
    serveCamera(1);
    CameraDetailPage* page = openLoadedPage();
    failRecordedPlayback(*page);
    ASSERT_EQ(openQuestions().size(), 1u);
    // Taken after the recording was opened, so any stream opened by the Escape would raise the
    // count.
    const auto openedBefore = m_library->lastCalls->opened.size();

    // The key goes to a button inside the dialog, as it would with the focus there. Closing by
    // Escape must leave the view in recorded playback; only the other button returns to live.
    QTest::keyClick(openQuestions().front()->cancelButton(), Qt::Key_Escape);
    MEROVA_TRY_VERIFY(openQuestions().empty(), kWaitMs);
    EXPECT_FALSE(page->state().isLiveMode());
    EXPECT_EQ(m_library->lastCalls->opened.size(), openedBefore);
    // The Escape went to the question only: the page stays.
    EXPECT_EQ(m_navigator->depth(), 2);
}

TEST_F(CameraPageTest, InformationPanelShowsTheFiguresOrDashes) {
    struct Case {
        const char* name;
        CannedAnswer monitoringAnswer;
        QString upload;
        QString viewers;
    };
    const Case cases[] = {{"figures", monitoring(512, 3), QStringLiteral("512 Kbps"), QStringLiteral("3")},
                          {"refused", refused(), QStringLiteral("- Kbps"), QStringLiteral("-")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveCamera(1);
        // Has to follow serveCamera(), which registers the figures 512 and 3 for the same route;
        // the later answer is the one in force when the page opens.
        m_service.answer(kMonitoringRoute, c.monitoringAnswer);
        CameraDetailPage* page = openLoadedPage();
        page->bottomBar()->cameraInfoButton()->click();
        CameraInfoPanel* panel = page->videoCard()->infoContent();
        EXPECT_EQ(panel->codecValue()->text(), QStringLiteral("H264"));
        // The camera record names the codec but no picture size, so the resolution stays a dash
        // until the player reports one.
        EXPECT_EQ(panel->resolutionValue()->text(), QStringLiteral("-"));
        EXPECT_EQ(panel->uploadSpeedValue()->text(), c.upload);
        EXPECT_EQ(panel->viewersValue()->text(), c.viewers);
        EXPECT_EQ(panel->codecValue()->font().family(), QStringLiteral("Poppins"));

        // The player's report of the playing picture fills in the resolution.
        ASSERT_TRUE(m_library->lastPlayer);
        emit m_library->lastPlayer->playingChanged(true);
        emit m_library->lastPlayer->videoParamsChanged(1920, 1080);
        EXPECT_EQ(panel->resolutionValue()->text(), QStringLiteral("1920x1080"));
        m_navigator->pop();
        test::waitUntil([] { return false; }, 20);
    }
}

TEST_F(CameraPageTest, ATogglePressAsksWithNoFirstAndYesSecondAndOnlyYesSends) {
    serveCamera(1); // broadcasting, not recording
    // Registered before the page opens although only the last step uses it, and kept apart from
    // serveCamera() because no other test lets the request go through.
    m_service.answer(kStopStreamingRoute, ok(nullptr));
    CameraDetailPage* page = openLoadedPage();
    page->bottomBar()->cameraInfoButton()->click();
    SegmentedToggle* broadcast = page->videoCard()->infoContent()->broadcastToggle();
    // Segment 1 is "Active", which matches the served status 1.
    EXPECT_EQ(broadcast->selected(), 1);
    EXPECT_EQ(broadcast->segment(0)->text(), QStringLiteral("Passive"));
    EXPECT_EQ(broadcast->segment(1)->text(), QStringLiteral("Active"));

    broadcast->segment(0)->click();
    ASSERT_EQ(openQuestions().size(), 1u);
    ConfirmDialog* question = openQuestions().front();
    EXPECT_EQ(question->titleLabel()->text(), QStringLiteral("Warning"));
    EXPECT_EQ(question->cancelButton()->text(), QStringLiteral("No"));
    EXPECT_EQ(question->confirmButton()->text(), QStringLiteral("Yes"));
    // Compared in screen coordinates, so the result does not depend on which parent each button
    // sits in.
    EXPECT_LT(question->cancelButton()->mapToGlobal(QPoint()).x(),
              question->confirmButton()->mapToGlobal(QPoint()).x());
    // The toggle shows the flag, not the press.
    EXPECT_EQ(broadcast->selected(), 1);
    // Neither Escape nor the page's Escape handling closes the question.
    QTest::keyClick(question->cancelButton(), Qt::Key_Escape);
    EXPECT_EQ(openQuestions().size(), 1u);
    EXPECT_EQ(m_navigator->depth(), 2);

    question->cancelButton()->click();
    MEROVA_TRY_VERIFY(openQuestions().empty(), kWaitMs);
    // Checked after the dialog has gone, so that No has been fully dealt with. The toggle still
    // shows 1, because nothing has changed at the service.
    EXPECT_TRUE(m_service.requests(kStopStreamingRoute).empty());
    EXPECT_EQ(broadcast->selected(), 1);

    broadcast->segment(0)->click();
    ASSERT_EQ(openQuestions().size(), 1u);
    openQuestions().front()->confirmButton()->click();
    MEROVA_TRY_COMPARE(openMessages().size(), 1u, kWaitMs);
    // One request in all: neither the first press nor the answer No may have added one.
    EXPECT_EQ(m_service.requests(kStopStreamingRoute).size(), 1u);
    EXPECT_EQ(openMessages().front()->messageLabel()->text(),
              QStringLiteral("The process carried out successfully."));
    // The service would still hand out a record with status 1, so the 0 has to come from the
    // accepted request and not from reading the camera again.
    EXPECT_EQ(broadcast->selected(), 0);
    openMessages().front()->button()->click();
    MEROVA_TRY_VERIFY(openMessages().empty(), kWaitMs);
}

TEST_F(CameraPageTest, LeavingWhileAClipIsSavedAsksWhetherToStopTheSave) {
    serveCamera(1);
    // While the answer is held the download cannot finish, which keeps it running through both
    // questions.
    HeldAnswer clipFile({200, std::string(1000, 'x'), "video/mp4"});
    m_service.on("GET /clips/clip-1.mp4", clipFile.handler());
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    CameraDetailPage* page = openLoadedPage();
    // The downloads belong to the application's context and not to the page, so closing the page
    // would not by itself prove that they stopped; that is checked separately below.
    ClipDownloads& downloads = AppContext::instance().clipDownloads();
    downloads.start(QUrl(m_service.origin() + "/clips/clip-1.mp4"), target.filePath("clip.mp4"));
    MEROVA_TRY_VERIFY(clipFile.arrived(), kWaitMs);

    page->backButton()->click();
    ASSERT_EQ(openQuestions().size(), 1u);
    EXPECT_EQ(openQuestions().front()->messageLabel()->text(),
              QStringLiteral("A clip is still being saved. Do you want to stop saving it and close?"));
    // Here the cancel button keeps both the page and the running save.
    openQuestions().front()->cancelButton()->click();
    MEROVA_TRY_VERIFY(openQuestions().empty(), kWaitMs);
    EXPECT_EQ(m_navigator->depth(), 2);
    EXPECT_TRUE(downloads.anyRunning());

    // Escape has to ask the same question as the back button; otherwise it would be a way to close
    // the view in the middle of a save.
    QTest::keyClick(page, Qt::Key_Escape);
    ASSERT_EQ(openQuestions().size(), 1u);
    openQuestions().front()->confirmButton()->click();
    MEROVA_TRY_COMPARE(m_navigator->depth(), 1, kWaitMs);
    MEROVA_TRY_VERIFY(!downloads.anyRunning(), kWaitMs);
    // The file is let go only after the save has stopped. The pause then gives a late answer time
    // to arrive, and even so no clip may appear at the target.
    clipFile.release();
    test::waitUntil([] { return false; }, 100);
    EXPECT_FALSE(QFile::exists(target.filePath("clip.mp4")));
}

TEST_F(CameraPageTest, EscapeLeavesFullScreenFirstThenClosesTheView) {
    serveCamera(1);
    CameraDetailPage* page = openLoadedPage();
    page->setFullScreen(true);
    // Full screen is a state of the whole window, while the page itself hides its title bar and
    // bottom bar; both sides have to change together and change back together.
    EXPECT_TRUE(m_window.windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(shown(page->titleBar()));
    EXPECT_FALSE(shown(page->bottomBar()));
    EXPECT_TRUE(shown(page->videoCard()));

    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_FALSE(page->isFullScreen());
    EXPECT_FALSE(m_window.windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(shown(page->titleBar()));
    EXPECT_TRUE(shown(page->bottomBar()));
    EXPECT_EQ(m_navigator->depth(), 2);

    // A double click on the video leaves full screen as well.
    page->setFullScreen(true);
    // Sent to the surface and not to the page, since the video is what the user hits.
    QTest::mouseDClick(page->surface(), Qt::LeftButton, {}, page->surface()->rect().center());
    EXPECT_FALSE(page->isFullScreen());
    EXPECT_TRUE(shown(page->titleBar()));

    // With full screen already left, the same key now closes the view.
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EQ(m_navigator->depth(), 1);
}

// Letters reach the view wherever the focus is; Space on a focused button presses the button.
TEST_F(CameraPageTest, KeysDriveTheViewAndLeaveButtonsTheirOwnKeys) {
    serveCamera(1);
    CameraDetailPage* page = openLoadedPage();
    // Qt gives keyboard focus only within the active window, so the steps below depend on this.
    ASSERT_TRUE(activateWindow());
    CameraBottomBar* bar = page->bottomBar();
    SidePanel* info = page->videoCard()->infoPanel();
    SidePanel* clips = page->videoCard()->clipListPanel();

    bar->clipListButton()->setFocus();
    pressKey(Qt::Key_I);
    EXPECT_TRUE(info->isOpen());
    pressKey(Qt::Key_I);
    EXPECT_FALSE(info->isOpen());
    pressKey(Qt::Key_Space);
    EXPECT_TRUE(clips->isOpen());

    pressKey(Qt::Key_F);
    EXPECT_TRUE(page->isFullScreen());
    pressKey(Qt::Key_F);
    EXPECT_FALSE(page->isFullScreen());

    // The list of shortcuts holds the view's keys back until any key closes it.
    pressKey(Qt::Key_F1);
    auto* help = m_window.findChild<ShortcutHelpOverlay*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // One row for each registered action, so a shortcut added to the registry has to turn up in
    // the list too.
    EXPECT_EQ(help->rows().size(), static_cast<qsizetype>(page->shortcuts().actions().size()));
    EXPECT_TRUE(help->rows().contains({QStringLiteral("F"), QStringLiteral("Full screen on or off")}));
    // F would switch full screen on if it reached the view. It may only close the list, and the
    // next search finds nothing once the overlay has been deleted.
    pressKey(Qt::Key_F);
    EXPECT_FALSE(page->isFullScreen());
    MEROVA_TRY_VERIFY(m_window.findChild<ShortcutHelpOverlay*>() == nullptr, kWaitMs);
    // "?" is typed with Shift on most keyboards.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Question, Qt::ShiftModifier);
    help = m_window.findChild<ShortcutHelpOverlay*>();
    ASSERT_NE(help, nullptr);
    pressKey(Qt::Key_Escape);
    MEROVA_TRY_VERIFY(m_window.findChild<ShortcutHelpOverlay*>() == nullptr, kWaitMs);
    EXPECT_EQ(m_navigator->depth(), 2);

    // The Escape before this one was used up by the list of shortcuts; this one reaches the view
    // and closes it.
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(m_navigator->depth(), 1);
}

// The timeline is made anew with every day's ranges; the keys go on working when the one that held
// the focus goes, without a click.
TEST_F(CameraPageTest, KeysActAfterTheTimelineThatHadTheFocusIsReplaced) {
    serveCamera(1);
    CameraDetailPage* page = openLoadedPage();
    ASSERT_TRUE(activateWindow());
    MEROVA_TRY_VERIFY(page->timeline() != nullptr, kWaitMs);
    page->state().playback().openRecorded(kRecordedUrl, QDateTime::currentDateTime());
    // A QPointer turns null when the widget is deleted, which is how the test later sees that the
    // timeline was really replaced and not just refreshed.
    QPointer<TimelineWidget> tapped = page->timeline();
    QTest::mouseClick(tapped->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    // Without this the rest would prove nothing: the timeline must hold the focus when it is taken
    // away.
    ASSERT_EQ(QApplication::focusWidget(), tapped.data());

    pressKey(Qt::Key_L);
    // Waits for both halves of the change, the old timeline gone and a new one in place, before
    // looking at where the focus went.
    MEROVA_TRY_VERIFY(!tapped && page->timeline(), kWaitMs);
    EXPECT_TRUE(page->state().isLiveMode());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The focus has to land on a widget inside the page, or the keys that follow would have no way
    // to reach the view.
    EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget()));

    pressKey(Qt::Key_I);
    EXPECT_TRUE(page->videoCard()->infoPanel()->isOpen());
    pressKey(Qt::Key_K);
    EXPECT_TRUE(page->videoCard()->clipListPanel()->isOpen());
    pressKey(Qt::Key_F1);
    EXPECT_NE(m_window.findChild<ShortcutHelpOverlay*>(), nullptr);
}

// A click on the timeline, then the Go Live button by keyboard: the button goes away with the
// recorded playback, and the focus stays on the page, where the keys go on acting.
TEST_F(CameraPageTest, KeysActAfterGoLiveTakesItsFocusedButtonAway) {
    serveCamera(1);
    CameraDetailPage* page = openLoadedPage();
    ASSERT_TRUE(activateWindow());
    MEROVA_TRY_VERIFY(page->timeline() != nullptr, kWaitMs);
    page->state().playback().openRecorded(kRecordedUrl, QDateTime::currentDateTime());
    QTest::mouseClick(page->timeline()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QPushButton* goLive = page->videoCard()->goLiveButton();
    MEROVA_TRY_VERIFY(goLive->isVisible(), kWaitMs);
    // Moves the focus from the timeline to the button, as tabbing would, so that Space both
    // triggers Go Live and makes the focused widget disappear.
    goLive->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), goLive);
    pressKey(Qt::Key_Space);
    MEROVA_TRY_VERIFY(page->state().isLiveMode() && !goLive->isVisible(), kWaitMs);
    MEROVA_TRY_VERIFY(QApplication::focusWidget() != nullptr, kWaitMs);
    // isAncestorOf() is false for the page itself, so the case where the page takes the focus is
    // tested separately.
    EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == page);
    pressKey(Qt::Key_C);
    EXPECT_TRUE(page->videoCard()->clipCreatorPanel()->isOpen());
}

TEST_F(CameraPageTest, ControlsBarOverTheVideoTogglesFullScreen) {
    serveCamera(1);
    CameraDetailPage* page = openLoadedPage();
    // Looked up by object name, so renaming the bar or its button breaks this test.
    auto* controls = page->videoCard()->findChild<QWidget*>(QStringLiteral("playerControls"));
    ASSERT_TRUE(controls);
    auto* fullScreen = controls->findChild<QToolButton*>(QStringLiteral("fullScreenButton"));
    ASSERT_TRUE(fullScreen);
    fullScreen->click();
    EXPECT_TRUE(page->isFullScreen());
    EXPECT_FALSE(shown(page->titleBar()));
    // The bar lies over the video and stays usable in full screen, so the same button leads back.
    fullScreen->click();
    EXPECT_FALSE(page->isFullScreen());
    EXPECT_TRUE(shown(page->titleBar()));
}

// The wheel over the video zooms the camera view's player around the cursor; in full screen the
// zoom follows the bigger video, and the keys and the "1:1" button reset it.
TEST_F(CameraPageTest, TheWheelOverTheVideoZoomsItsPlayerAndFullScreenKeepsTheZoom) {
    serveCamera(1);
    CameraDetailPage* page = openLoadedPage();
    ASSERT_TRUE(activateWindow());
    // The size of the picture is reported first, so the zoom knows what it is working on when the
    // wheel turns.
    emit m_library->lastPlayer->videoParamsChanged(1920, 1080);
    QWidget* surface = page->surface();
    // Towards the top right and away from the middle, so the visible part moves off centre and the
    // later comparison of centres has something to compare.
    const QPointF at(surface->width() * 0.8, surface->height() * 0.2);
    // One notch of a wheel is 120 units, so 360 makes three. Each multiplies the zoom by 1.25,
    // which gives 1.25 x 1.25 x 1.25 = 1.953125.
    QWheelEvent notches(at, surface->mapToGlobal(at), {}, {0, 360}, Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(surface, &notches);
    // A reference and not a copy, so every later read sees the zoom as it is by then.
    const VideoZoom& zoom = page->state().playback().zoom();
    EXPECT_NEAR(zoom.factor(), std::pow(1.25, 3), 1e-9);
    ASSERT_FALSE(m_library->lastCalls->zooms.isEmpty());
    EXPECT_NEAR(m_library->lastCalls->zooms.last().first, zoom.factor(), 1e-9);
    auto* overlay = page->videoCard()->findChild<VideoZoomOverlay*>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(page->videoCard()->rect().contains(overlay->geometry()));

    // A copy of the visible part before full screen, to compare with afterwards. Within this test
    // the name hides the helper function shown().
    const QRectF shown = zoom.visibleRect();
    page->setFullScreen(true);
    // The surface gets its new size with the layout, so the zoom is compared only once it has
    // taken over that size.
    MEROVA_TRY_VERIFY(zoom.viewSize() == QSizeF(surface->size()), kWaitMs);
    EXPECT_NEAR(zoom.factor(), std::pow(1.25, 3), 1e-9);
    EXPECT_NEAR(zoom.visibleRect().center().x(), shown.center().x(), 1e-6);
    page->setFullScreen(false);

    pressKey(Qt::Key_Minus);
    // Minus takes back one of the three notches: 1.953125 / 1.25 = 1.5625.
    EXPECT_NEAR(zoom.factor(), std::pow(1.25, 2), 1e-9);
    overlay->resetButton()->click();
    // Compared exactly, unlike the steps before, because a reset has to set the factor to 1 and
    // not compute its way back. The player is told the same, with a zero offset.
    EXPECT_EQ(zoom.factor(), 1.0);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(m_library->lastCalls->zooms.last(), (std::pair<double, QPointF>(1.0, QPointF())));
}

TEST_F(CameraPageTest, ClosingThePageWhileTheServiceHoldsTheAnswerChangesNothing) {
    HeldAnswer held(cameraRecord(4));
    m_service.on(kStreamRoute, held.handler());
    QPointer<CameraDetailPage> page = openPage();
    MEROVA_TRY_VERIFY(held.arrived(), kWaitMs);
    // The page goes while its first request is still open; waiting for its deletion before the
    // release makes sure the answer finds no page.
    m_navigator->pop();
    MEROVA_TRY_VERIFY(page.isNull(), kWaitMs);
    MEROVA_TRY_VERIFY(m_library->lastCalls->destroyed, kWaitMs);

    held.release();
    // Time for the answer to come back and be dropped.
    test::waitUntil([] { return false; }, 500);
    // The view's data in the application's context outlives the page, so an answer handled too
    // late would leave its trace there. It would also start the next request and open the stream,
    // which the two checks after this rule out.
    EXPECT_FALSE(AppContext::instance().cameraView().streamResponse.has_value());
    EXPECT_TRUE(m_service.requests(kTotalRangeRoute).empty());
    EXPECT_TRUE(m_library->lastCalls->opened.isEmpty());
}

TEST_F(CameraPageTest, ClosingThePageUnderAQuestionAnswersNoAndSendsNothing) {
    serveCamera(1);
    CameraDetailPage* page = openLoadedPage();
    page->bottomBar()->cameraInfoButton()->click();
    page->videoCard()->infoContent()->broadcastToggle()->segment(0)->click();
    ASSERT_EQ(openQuestions().size(), 1u);
    // The question must go away with the page, and this pointer turns null when it does.
    QPointer<ConfirmDialog> question = openQuestions().front();

    m_navigator->pop();
    MEROVA_TRY_VERIFY(question.isNull(), kWaitMs);
    // Being closed from outside must not count as a Yes: no request goes out, and so no message
    // about a result opens either.
    EXPECT_TRUE(m_service.requests(kStopStreamingRoute).empty());
    EXPECT_TRUE(openMessages().empty());
}

} // namespace
} // namespace merova
