// The timeline preview on the camera page (offscreen platform, fake player, real HTTP on 127.0.0.1,
// the real frame module): hovering the strip shows the moment's frame and time above the pointer,
// a gap the time alone without a request, leaving the strip hides it, and a page closed while a
// frame is on its way leaves nothing behind. With MEROVA_SCREENSHOT_DIR set it saves pictures of
// the page with the preview in both languages.

#include "recording_server.h"

#include "languages/localization_scope.h"
#include "screens/camera_view/camera_detail_page.h"
#include "services/frame_module.h"
#include "state/app_context.h"
#include "widgets/camera_view/timeline/timeline_preview_popup.h"
#include "widgets/camera_view/timeline/timeline_widget.h"

#include "../camera_view/camera_page_fixture.h"
#include "support/half_day_zone.h"
#include "support/scoped_time_zone.h"
#include "support/wait.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>

namespace merova::test {
namespace {

constexpr int kWaitMs = 20000;

const bool kModuleFromDataFolder = [] {
    FrameModule::setSharedFolder(
        QDir(qEnvironmentVariable("MEROVA_BIN_DIR")).filePath(QStringLiteral("data")));
    return true;
}();

qint64 todayAt(int hour, int minute) {
    return QDateTime(QDate::currentDate(), QTime(hour, minute)).toSecsSinceEpoch();
}

class TimelinePreviewPageTest : public CameraPageFixture {
protected:
    void SetUp() override {
        CameraPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Today 10:00 to 11:00 and 12:00 to 13:00.
        m_recording = RecordingServer::start(todayAt(10, 0), todayAt(13, 0), &m_error);
        ASSERT_TRUE(m_recording) << m_error.toStdString();
        m_service.answer(kStreamRoute, ok({{"id", "cam-1"},
                                           {"liveStream",
                                            {{"streamUrl", m_recording->liveUrl().toStdString()},
                                             {"displayName", "Gate"},
                                             {"streamStatus", 4}}}}));
        m_service.answer(kTotalRangeRoute, ok({{"from", todayAt(10, 0)}, {"to", todayAt(13, 0)}}));
        m_service.answer(kDayRangesRoute, ok({{"ranges", nlohmann::json::array({
                                                             {{"duration", 3600}, {"from", todayAt(10, 0)}},
                                                             {{"duration", 3600}, {"from", todayAt(12, 0)}},
                                                         })}}));
        m_service.answer(kMonitoringRoute, ok({{"bytesIn", 1}, {"totalConnections", 1}}));
        m_service.answer(kClipListRoute, ok(nlohmann::json::array()));
    }
    void TearDown() override {
        if (m_recording)
            m_recording->releaseSegments();
        CameraPageFixture::TearDown();
        m_recording.reset();
    }

    // Opens the page and waits for its timeline to know its width.
    CameraDetailPage* openWithTimeline() {
        CameraDetailPage* page = openPage();
        EXPECT_TRUE(waitUntil(
            [&] { return page->timeline() && page->timeline()->state().pixelsPerSecond() > 0; }, kWaitMs));
        return page;
    }

    // Moves the pointer over the strip to the moment (today); gives the viewport's x.
    static int hover(CameraDetailPage* page, qint64 moment) {
        TimelineWidget* timeline = page->timeline();
        const double seconds = static_cast<double>(moment - todayAt(0, 0));
        const int x = static_cast<int>(std::lround(seconds * timeline->state().pixelsPerSecond())) -
                      timeline->scrollOffset();
        const QPoint position(x, 20);
        QMouseEvent move(QEvent::MouseMove, position, timeline->viewport()->mapToGlobal(position),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(timeline->viewport(), &move);
        return x;
    }

    // Closes the page as its back button does, and waits until it is gone.
    void closePage(CameraDetailPage* page) {
        QPointer<CameraDetailPage> closing(page);
        m_navigator->pop();
        EXPECT_TRUE(waitUntil([&] { return closing.isNull(); }, kWaitMs));
    }

    static void saveScreenshot(CameraDetailPage* page, const QString& name) {
        const QString folder = qEnvironmentVariable("MEROVA_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(page->window()->grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
        }
    }

    // Placed where the day is half over: no midnight comes between the moments the test reads
    // "today" and those the page does.
    ScopedTimeZone m_zone{zoneWhereTheDayIsHalfOver().constData()};
    QString m_error;
    std::unique_ptr<RecordingServer> m_recording;
};

TEST_F(TimelinePreviewPageTest, HoveringShowsTheMomentAboveThePointerWithItsFrameOverARangeAndAloneOverAGap) {
    struct Case {
        const char* language;
        // Moments of another slot each: none is in the cache yet.
        qint64 recorded;
        qint64 gap;
    };
    for (const Case& c :
         {Case{"en", todayAt(10, 30), todayAt(11, 30)}, Case{"tr", todayAt(12, 20), todayAt(11, 20)}}) {
        SCOPED_TRACE(c.language);
        const QString language = QString::fromLatin1(c.language);
        LocalizationScope::instance().setLocale(QLocale(language));
        CameraDetailPage* page = openWithTimeline();
        ASSERT_NE(page->timeline(), nullptr);
        TimelinePreviewPopup* popup = page->timelinePreview();
        m_recording->takeRequests();

        const int x = hover(page, c.recorded);
        ASSERT_TRUE(popup->isVisible());
        ASSERT_TRUE(waitUntil([&] { return !popup->frame().isNull(); }, kWaitMs));
        EXPECT_EQ(popup->frame().size(), QSize(120, 90));
        const TimelinePreview& preview = page->state().preview();
        EXPECT_EQ(popup->timeText(), preview.moment().toString(QStringLiteral("HH:mm:ss")));
        EXPECT_LE(std::abs(preview.moment().toSecsSinceEpoch() - c.recorded), 120);
        // Above the strip, centred on the pointer.
        const QWidget* strip = page->timeline()->viewport();
        const QPoint pointer = strip->mapTo(page, QPoint(x, 0));
        EXPECT_EQ(popup->geometry().bottom() + 1, pointer.y() - TimelinePreviewPopup::kLift);
        EXPECT_LE(std::abs(popup->geometry().center().x() - pointer.x()), 1);
        EXPECT_EQ(m_recording->takeRequests().size(), 2u);
        saveScreenshot(page, QStringLiteral("timeline-preview-range-%1").arg(language));

        hover(page, c.gap);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_TRUE(popup->frame().isNull());
        EXPECT_FALSE(popup->showsFrameRoom());
        EXPECT_FALSE(preview.fetching());
        saveScreenshot(page, QStringLiteral("timeline-preview-gap-%1").arg(language));

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(page->timeline()->viewport(), &leave);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_TRUE(m_recording->takeRequests().empty());
        closePage(page);
    }
}

TEST_F(TimelinePreviewPageTest, APageClosedWhileAFrameIsOnItsWayLeavesNothingBehind) {
    CameraDetailPage* page = openWithTimeline();
    ASSERT_NE(page->timeline(), nullptr);
    m_recording->holdSegments();
    hover(page, todayAt(12, 40));
    ASSERT_TRUE(waitUntil([&] { return m_recording->heldSegments() == 1; }, kWaitMs));
    const qint64 slot = TimelinePreview::slotOf(page->state().preview().moment());
    closePage(page);
    m_recording->releaseSegments();

    // A whole fetch of another page after it: long after the first answer would have been decoded.
    CameraDetailPage* again = openWithTimeline();
    ASSERT_NE(again->timeline(), nullptr);
    hover(again, todayAt(10, 10));
    ASSERT_TRUE(waitUntil([&] { return !again->timelinePreview()->frame().isNull(); }, kWaitMs));
    EXPECT_FALSE(AppContext::instance().previewFrames().find(QStringLiteral("cam-1"), slot));
}

} // namespace
} // namespace merova::test
