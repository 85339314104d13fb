// Saves a picture of the camera view filled from a running service, after it has settled:
// camera_screenshot API_BASE TOKEN tr|en ASSETS_FOLDER CAMERA_ID MODE OUT.png
//   black         the view before (or without) the camera record: pass an id the service does not know
//   live          the live picture with the badges, the recording span and the name
//   live-info     the live picture with the information panel open
//   confirm       the question of the recording toggle's "Passive" over the information panel (on a
//                 recording camera: there the broadcast toggle only answers that recording goes first)
//   recorded      recorded playback of a moment five minutes before the end of the recording, picked
//                 through the state as the timeline picks it, with the "Go Live" button
//   timeline      the timeline zoomed in to 4 (quarter-hour ticks), then a click on it five minutes
//                 before the end of the recording: recorded playback with the marker there
//   timeline-1, timeline-12, timeline-20
//                 the same at zoom 1 (every four hours), 12 (every minute) and 20 (the most)
//   date-picker   the date button's picker open
//   clip-creator  the clip creator open with a start and an end picked
//   time-picker   the clip creator's start time picker open
//   clips         the clips panel with a ready clip and one being cut (asks the service for both
//                 first: run the service with a --clip-ready-delay of some 20 seconds)
//   clip-player   the clip player on a ready clip, opened from the clips panel, with its controls
//                 shown by a mouse move over the video
//   saving        a ready clip's save card while the download runs (run the service with a latency
//                 fault on clipFile, so that the download stays under way)
//   reconnecting  the live picture lost: the service drops its playlists (a fault set through its
//                 admin route and cleared again after the picture) until "Reconnecting..." shows
//   help          recorded playback with the list of keyboard shortcuts open (F1)
//   preview       the timeline at zoom 4 with the pointer resting five minutes before the end of the
//                 recording: the preview of that moment, its frame and time, above the strip
//   preview-gap   the same over the last gap of the day's recording: the time alone
// Exits with 3 when the view did not get where the mode asks.
#include "client_session.h"
#include "service_clips.h"

#include "screens/camera_view/camera_bottom_bar.h"
#include "screens/camera_view/camera_detail_page.h"
#include "screens/camera_view/camera_info_panel.h"
#include "screens/camera_view/camera_video_card.h"
#include "screens/camera_view/clip_creator_panel.h"
#include "screens/camera_view/clips_table.h"
#include "screens/watch_clip_screen.h"
#include "state/clips/clip_creator_state.h"
#include "state/shortcut_registry.h"
#include "widgets/camera_view/date_button.h"
#include "widgets/camera_view/timeline/timeline_preview_popup.h"
#include "widgets/camera_view/timeline/timeline_widget.h"
#include "widgets/clip_save_dialog.h"
#include "widgets/navigator.h"
#include "widgets/segmented_toggle.h"
#include "widgets/shortcut_help_overlay.h"
#include "widgets/side_panel.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

using merova::CameraDetailPage;
using merova::bench::ServiceClips;

void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs the event loop until `done` holds or `milliseconds` have passed; says whether it held.
bool settleUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void click(QWidget* widget, QPoint at) {
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void moveMouse(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Sends one request to the service's admin route and waits for its answer; says whether it was a 200.
bool askAdmin(const QString& apiBase, const QByteArray& verb, const QString& path,
              const QByteArray& body = {}) {
    QUrl url(apiBase);
    url.setPath(path);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, body));
    if (!settleUntil([&] { return reply->isFinished(); }, 10000))
        return false;
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

// Until the live picture plays with the recording's window known.
bool waitForLive(CameraDetailPage& page) {
    merova::CameraDetailPageState& state = page.state();
    return settleUntil([&] { return state.recordingWindowUsable() && state.isPlaying(); }, 10000);
}

// Until recorded playback is on (the state has left live mode and the new file plays) and the
// blinking "Go Live" button is fully shown.
bool waitForRecorded(CameraDetailPage& page) {
    merova::CameraDetailPageState& state = page.state();
    if (!settleUntil([&] { return !state.isLiveMode() && state.playback().surfacePlayer().isPlaying(); },
                     20000))
        return false;
    settle(1500);
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(page.videoCard()->goLiveBox()->graphicsEffect());
    return page.videoCard()->goLiveButton()->isVisible() &&
           settleUntil([&] { return !fade || fade->opacity() > 0.95; }, 3000);
}

// Picks a recorded moment as the timeline does and waits until the recording plays.
bool playRecorded(CameraDetailPage& page) {
    merova::CameraDetailPageState& state = page.state();
    if (!waitForLive(page))
        return false;
    const qint64 to = state.view().dvrTotalRange->model->to.value_or(0);
    state.setSelectedDvrPoint(QDateTime::fromSecsSinceEpoch(to - 300));
    return waitForRecorded(page);
}

// Zooms the timeline in to the zoom or just over by its button, brings the moment five minutes before
// the recording's end to the middle of the strip and clicks there, as a user does.
bool tapTimeline(CameraDetailPage& page, double zoom) {
    if (!waitForLive(page) || !settleUntil([&] { return page.timeline() != nullptr; }, 10000))
        return false;
    merova::TimelineWidget* timeline = page.timeline();
    for (int press = 0; press < 40 && timeline->state().session().zoomLevel < zoom; ++press)
        page.bottomBar()->zoomInButton()->click();
    settle(300);
    const qint64 to = page.state().view().dvrTotalRange->model->to.value_or(0);
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(to - 300);
    // As the timeline reads a click: seconds since the displayed day's midnight.
    const QDateTime midnight(timeline->state().session().currentDay.date(), QTime(0, 0));
    const double contentX = midnight.secsTo(moment) * timeline->state().pixelsPerSecond();
    timeline->setScrollOffset(static_cast<int>(contentX) - timeline->viewport()->width() / 2);
    settle(300);
    const int x = static_cast<int>(std::lround(contentX)) - timeline->scrollOffset();
    click(timeline->viewport(), QPoint(x, merova::TimelineWidget::kStripHeight / 2));
    return timeline->state().positionRuns() && waitForRecorded(page);
}

// The middle of the day's last gap between two recorded ranges; nothing when the day has none.
std::optional<QDateTime> lastGap(const CameraDetailPage& page) {
    const auto& day = page.state().view().dvrDailyResponse;
    if (!day || !day->model || !day->model->ranges || day->model->ranges->size() < 2)
        return std::nullopt;
    const auto& ranges = *day->model->ranges;
    const auto& before = ranges[ranges.size() - 2];
    const qint64 from = before.from.value_or(0) + before.duration.value_or(0);
    const qint64 to = ranges.back().from.value_or(0);
    if (to <= from)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch((from + to) / 2);
}

// Zooms the timeline in to 4, brings the moment to the middle of the strip and rests the pointer
// there until the preview shows what it has to: a frame over a recorded moment, the time over a gap.
bool hoverTimeline(CameraDetailPage& page, bool overGap) {
    if (!waitForLive(page) || !settleUntil([&] { return page.timeline() != nullptr; }, 10000))
        return false;
    merova::TimelineWidget* timeline = page.timeline();
    for (int press = 0; press < 40 && timeline->state().session().zoomLevel < 4; ++press)
        page.bottomBar()->zoomInButton()->click();
    settle(300);
    const qint64 to = page.state().view().dvrTotalRange->model->to.value_or(0);
    const std::optional<QDateTime> moment = overGap ? lastGap(page) : QDateTime::fromSecsSinceEpoch(to - 300);
    if (!moment)
        return false;
    const QDateTime midnight(timeline->state().session().currentDay.date(), QTime(0, 0));
    const double contentX = midnight.secsTo(*moment) * timeline->state().pixelsPerSecond();
    timeline->setScrollOffset(static_cast<int>(contentX) - timeline->viewport()->width() / 2);
    settle(300);
    const int x = static_cast<int>(std::lround(contentX)) - timeline->scrollOffset();
    moveMouse(timeline->viewport(), QPoint(x, merova::TimelineWidget::kStripHeight / 2));
    merova::TimelinePreviewPopup* popup = page.timelinePreview();
    return settleUntil([&] { return popup->isVisible() && popup->frame().isNull() == overGap; }, 10000);
}

merova::ClipCreatorPanel* openClipCreator(CameraDetailPage& page) {
    if (!waitForLive(page))
        return nullptr;
    page.bottomBar()->clipCreatorButton()->click();
    page.videoCard()->clipCreatorPanel()->finishSlide();
    return page.findChild<merova::ClipCreatorPanel*>();
}

// Picks the last five minutes but five of the recording as the clip, through the creator's state as
// the time pickers' confirmations do.
bool pickClipTimes(CameraDetailPage& page) {
    auto* creator = page.state().findChild<merova::ClipCreatorState*>();
    if (!creator || !openClipCreator(page))
        return false;
    const qint64 to = page.state().view().dvrTotalRange->model->to.value_or(0);
    const QDateTime end = QDateTime::fromSecsSinceEpoch(to - 300);
    creator->setClipStartTime(end.addSecs(-300).time());
    creator->setClipEndTime(end.time());
    return true;
}

merova::ClipsTable* openClips(CameraDetailPage& page, int rows) {
    if (!waitForLive(page))
        return nullptr;
    page.bottomBar()->clipListButton()->click();
    page.videoCard()->clipListPanel()->finishSlide();
    auto* table = page.findChild<merova::ClipsTable*>();
    if (!table || !settleUntil([&] { return table->table()->rowCount() >= rows; }, 10000))
        return nullptr;
    return table;
}

// Whether the table lists a clip of the button's kind ("playClip" or "clipPending").
QToolButton* clipButton(merova::ClipsTable& table, const QString& kind) {
    for (int row = 0; row < table.table()->rowCount(); ++row) {
        if (QToolButton* button = table.processButton(row); button && button->objectName() == kind)
            return button;
    }
    return nullptr;
}

bool openClipPlayer(CameraDetailPage& page, merova::Navigator& navigator) {
    merova::ClipsTable* table = openClips(page, 1);
    QToolButton* play = table ? clipButton(*table, QStringLiteral("playClip")) : nullptr;
    if (!play)
        return false;
    play->click();
    merova::WatchClipScreen* screen = nullptr;
    if (!settleUntil(
            [&] {
                screen = navigator.findChild<merova::WatchClipScreen*>();
                return screen && screen->state().isClipPlaying();
            },
            20000))
        return false;
    settle(1500);
    QWidget* surface = screen->surface();
    moveMouse(surface, surface->rect().center());
    settle(300);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList arguments = QApplication::arguments();
    const QStringList modes{
        QStringLiteral("black"),        QStringLiteral("live"),         QStringLiteral("live-info"),
        QStringLiteral("confirm"),      QStringLiteral("recorded"),     QStringLiteral("timeline"),
        QStringLiteral("timeline-1"),   QStringLiteral("timeline-12"),  QStringLiteral("timeline-20"),
        QStringLiteral("date-picker"),  QStringLiteral("clip-creator"), QStringLiteral("time-picker"),
        QStringLiteral("clips"),        QStringLiteral("clip-player"),  QStringLiteral("saving"),
        QStringLiteral("reconnecting"), QStringLiteral("help"),         QStringLiteral("preview"),
        QStringLiteral("preview-gap")};
    if (arguments.size() != 8 || !modes.contains(arguments[6])) {
        std::fprintf(stderr,
                     "usage: camera_screenshot API_BASE TOKEN tr|en ASSETS_FOLDER CAMERA_ID %s OUT.png\n",
                     qPrintable(modes.join(QLatin1Char('|'))));
        return 2;
    }
    const QString& mode = arguments[6];
    const ServiceClips clips(arguments[1], arguments[2].toStdString(), arguments[5].toStdString());
    std::optional<QString> readyClip;
    if (mode == QStringLiteral("clips") || mode == QStringLiteral("clip-player") ||
        mode == QStringLiteral("saving")) {
        readyClip = clips.readyClip(std::chrono::seconds(90));
        if (!readyClip) {
            std::fprintf(stderr, "camera_screenshot: the service has no ready clip\n");
            return 3;
        }
        // Cut now, so that the player opens a file at once (the saving mode's download must wait).
        if (mode == QStringLiteral("clip-player") && !clips.fetch(*readyClip))
            std::fprintf(stderr, "camera_screenshot: the clip's file did not come\n");
        // One more, still being cut while the picture is taken.
        if (mode == QStringLiteral("clips") && !clips.createRecent()) {
            std::fprintf(stderr, "camera_screenshot: the service cut no new clip\n");
            return 3;
        }
    }

    merova::bench::ClientSession session;
    session.signIn(arguments[1], arguments[2], arguments[3], arguments[4]);
    session.useVideoPlugins();

    merova::Navigator navigator;
    navigator.resize(1280, 720);
    navigator.replace(std::make_unique<QWidget>());
    auto owned = std::make_unique<CameraDetailPage>(arguments[5]);
    CameraDetailPage* page = owned.get();
    navigator.pushDialogPage(std::move(owned));
    navigator.show();
    settle(4000);

    std::map<QString, std::function<bool()>> steps{
        {QStringLiteral("black"), [] { return true; }},
        {QStringLiteral("live"), [] { return true; }},
        {QStringLiteral("live-info"),
         [&] {
             page->bottomBar()->cameraInfoButton()->click();
             page->videoCard()->infoPanel()->finishSlide();
             return true;
         }},
        {QStringLiteral("confirm"),
         [&] {
             page->bottomBar()->cameraInfoButton()->click();
             page->videoCard()->infoPanel()->finishSlide();
             page->videoCard()->infoContent()->recordingToggle()->segment(0)->click();
             return true;
         }},
        {QStringLiteral("recorded"), [&] { return playRecorded(*page); }},
        {QStringLiteral("timeline"), [&] { return tapTimeline(*page, 4); }},
        {QStringLiteral("timeline-1"), [&] { return tapTimeline(*page, 1); }},
        {QStringLiteral("timeline-12"), [&] { return tapTimeline(*page, 12); }},
        {QStringLiteral("timeline-20"), [&] { return tapTimeline(*page, 20); }},
        {QStringLiteral("date-picker"),
         [&] {
             if (!waitForLive(*page))
                 return false;
             page->bottomBar()->dateButton()->click();
             return page->bottomBar()->dateButton()->picker() != nullptr;
         }},
        {QStringLiteral("clip-creator"), [&] { return pickClipTimes(*page); }},
        {QStringLiteral("time-picker"),
         [&] {
             if (!pickClipTimes(*page))
                 return false;
             auto* panel = page->findChild<merova::ClipCreatorPanel*>();
             panel->startTimeButton()->click();
             return panel->timePicker() != nullptr;
         }},
        {QStringLiteral("clips"),
         [&] {
             merova::ClipsTable* table = openClips(*page, 2);
             return table && clipButton(*table, QStringLiteral("playClip")) &&
                    clipButton(*table, QStringLiteral("clipPending"));
         }},
        {QStringLiteral("clip-player"), [&] { return openClipPlayer(*page, navigator); }},
        {QStringLiteral("help"),
         [&] {
             return playRecorded(*page) && page->shortcuts().triggerByName(QStringLiteral("help")) &&
                    page->window()->findChild<merova::ShortcutHelpOverlay*>() != nullptr;
         }},
        {QStringLiteral("preview"), [&] { return hoverTimeline(*page, false); }},
        {QStringLiteral("preview-gap"), [&] { return hoverTimeline(*page, true); }},
        {QStringLiteral("saving"),
         [&] {
             if (!openClips(*page, 1))
                 return false;
             auto* card =
                 merova::startClipSave(page, QUrl(*readyClip), session.filePath(QStringLiteral("clip.mp4")));
             settle(1500);
             return card && card->isVisible() && card->progressBar()->isVisible();
         }},
    };
    // The service is shared with the other modes: its playlists are served again once the picture
    // is taken.
    bool playlistsDropped = false;
    steps.emplace(QStringLiteral("reconnecting"), [&] {
        if (!waitForLive(*page))
            return false;
        playlistsDropped = askAdmin(arguments[1], "POST", QStringLiteral("/admin/faults"),
                                    R"({"route":"hls","fault":"drop"})");
        return playlistsDropped &&
               settleUntil([&] { return page->videoCard()->reconnectingLabel()->isVisible(); }, 30000);
    });
    const bool reached = steps.at(mode)();
    // Recorded playback at once: the "Go Live" button fades out again as its blink goes on.
    if (mode != QStringLiteral("recorded") && !mode.startsWith(QStringLiteral("timeline")) &&
        mode != QStringLiteral("clip-player"))
        settle(1000);
    const bool saved = navigator.grab().save(arguments[7]);
    if (playlistsDropped && !askAdmin(arguments[1], "DELETE", QStringLiteral("/admin/faults/hls")))
        std::fprintf(stderr, "camera_screenshot: the service kept dropping its playlists\n");
    if (!reached)
        std::fprintf(stderr, "camera_screenshot: the view did not get to \"%s\"\n", qPrintable(mode));
    return reached ? (saved ? 0 : 1) : 3;
}
