// The timeline preview's state against a recording served on 127.0.0.1 (real HTTP, segments made by
// ffmpeg, the real frame module): which segment a moment's frame comes from, what is fetched and what
// is not, the cache, a playlist not served yet, and fetches dropped on the way.

#include "recording_server.h"

#include "services/frame_module.h"
#include "state/camera_view/preview_frame_cache.h"
#include "state/camera_view/timeline_preview.h"

#include "support/wait.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace merova::test {
namespace {

using namespace std::chrono_literals;
using Look = TimelinePreview::Look;

constexpr int kWaitMs = 20000;
// 2027-01-02 10:00:00 UTC; the recording runs from 10:20 to 12:30 with a gap 11:00 to 11:10.
constexpr qint64 kHour = 1798884000;
constexpr qint64 kFirstFrom = kHour + 20 * 60;
constexpr qint64 kFirstTo = kHour + 3600;
constexpr qint64 kSecondFrom = kHour + 3600 + 10 * 60;
constexpr qint64 kSecondTo = kHour + 2 * 3600 + 1800;

const bool kModuleFromDataFolder = [] {
    FrameModule::setSharedFolder(
        QDir(qEnvironmentVariable("MEROVA_BIN_DIR")).filePath(QStringLiteral("data")));
    return true;
}();

QDateTime at(qint64 second) {
    return QDateTime::fromSecsSinceEpoch(second);
}

DvrDailyResponseModel dayRecord() {
    DvrDailyResponseModel record;
    record.success = true;
    record.model = DvrDailyResponseModel::Model{};
    record.model->ranges = QVector<DvrDailyResponseModel::Ranges>{{kFirstTo - kFirstFrom, kFirstFrom},
                                                                  {kSecondTo - kSecondFrom, kSecondFrom}};
    return record;
}

// The moment whose segment gives a slot's frame: its middle.
qint64 frameMomentOf(qint64 moment) {
    return moment / TimelinePreview::kSlotSeconds * TimelinePreview::kSlotSeconds +
           TimelinePreview::kSlotSeconds / 2;
}

class TimelinePreviewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One server for the suite, serving until past the second range.
        s_server = RecordingServer::start(kFirstFrom, kSecondTo, &s_error);
    }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override {
        ASSERT_TRUE(s_server) << s_error.toStdString();
        s_server->releaseSegments();
        s_server->refusePlaylists(0);
        m_timings.restDelay = 20ms;
        m_timings.retryPause = 400ms;
        m_preview = makePreview(QStringLiteral("cam-1"));
        s_server->takeRequests();
    }
    void TearDown() override {
        m_preview.reset();
        if (s_server)
            s_server->releaseSegments();
    }

    std::unique_ptr<TimelinePreview> makePreview(const QString& camera) {
        auto preview = std::make_unique<TimelinePreview>(
            camera, [] { return s_server->liveUrl(); }, m_cache, m_timings);
        preview->setRanges(dayRecord());
        return preview;
    }

    // Previews the moment and waits until its fetch ends.
    Look previewAndWait(qint64 moment) {
        m_preview->previewMoment(at(moment), 100);
        EXPECT_TRUE(waitUntil([&] { return m_preview->look() != Look::Pending; }, kWaitMs));
        return m_preview->look();
    }

    static QColor centreOf(const QImage& frame) {
        return frame.pixelColor(frame.width() / 2, frame.height() / 2);
    }

    static inline std::unique_ptr<RecordingServer> s_server;
    static inline QString s_error;
    PreviewFrameCache m_cache;
    TimelinePreview::Timings m_timings;
    std::unique_ptr<TimelinePreview> m_preview;
};

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

TEST_F(TimelinePreviewTest, ARecordedMomentShowsTheFirstFrameOfTheSegmentHoldingItsSlot) {
    struct Case {
        const char* what;
        qint64 moment;
        // The playlist asked for: the hour's, from the range's start when it starts within the hour.
        qint64 playlistStart;
    };
    const Case cases[] = {
        {"early in a range that starts within the hour", kFirstFrom + 3, kFirstFrom},
        {"a later slot of the same playlist", kFirstFrom + 1000, kFirstFrom},
        {"another range, after a gap", kSecondFrom + 127, kSecondFrom},
        {"a later hour of the range", kHour + 2 * 3600 + 100, kHour + 2 * 3600},
        {"the range's last slot", kSecondTo - 1, kHour + 2 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(previewAndWait(c.moment), Look::Frame);
        const QImage frame = m_preview->frame();
        // 320 x 240 scaled once to fit 160 x 90.
        EXPECT_EQ(frame.size(), QSize(120, 90));
        const qint64 shown = std::min(frameMomentOf(c.moment), kSecondTo - 1);
        EXPECT_TRUE(near(centreOf(frame), RecordingServer::colourAt(shown)))
            << centreOf(frame).name().toStdString();
        const auto requests = s_server->takeRequests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back(), QStringLiteral("GET ") + RecordingServer::segmentPath(
                                                                shown / RecordingServer::kSegmentSeconds));
        if (requests.size() == 2) {
            EXPECT_EQ(requests.front(),
                      QStringLiteral("GET ") + RecordingServer::playlistPath(c.playlistStart));
        }
    }
}

TEST_F(TimelinePreviewTest, EachPlaylistIsAskedOnceAndAKnownSlotShowsAtOnceInEveryViewOfTheCamera) {
    ASSERT_EQ(previewAndWait(kFirstFrom + 100), Look::Frame);
    ASSERT_EQ(previewAndWait(kFirstFrom + 200), Look::Frame);
    EXPECT_EQ(s_server->takeRequests().size(), 3u) << "one playlist and two segments";

    // A later view of the same camera: the frame is there before any event is handled.
    auto later = makePreview(QStringLiteral("cam-1"));
    later->previewMoment(at(kFirstFrom + 101), 40);
    EXPECT_EQ(later->look(), Look::Frame);
    EXPECT_FALSE(later->fetching());
    // Another camera's slot is its own.
    auto other = makePreview(QStringLiteral("cam-2"));
    other->previewMoment(at(kFirstFrom + 101), 40);
    EXPECT_EQ(other->look(), Look::Pending);
}

TEST_F(TimelinePreviewTest, AGapOrNoMomentAsksNothing) {
    QSignalSpy changes(m_preview.get(), &TimelinePreview::changed);
    m_preview->previewMoment(at(kFirstTo + 60), 250);
    EXPECT_EQ(m_preview->look(), Look::TimeOnly);
    EXPECT_EQ(m_preview->moment(), at(kFirstTo + 60));
    EXPECT_EQ(m_preview->x(), 250);
    EXPECT_FALSE(m_preview->fetching());
    m_preview->previewMoment(at(kFirstFrom - 1), 20);
    EXPECT_EQ(m_preview->look(), Look::TimeOnly);
    m_preview->clear();
    EXPECT_FALSE(m_preview->isVisible());
    EXPECT_EQ(changes.count(), 3);

    // What follows asks for one recorded slot only: nothing was left waiting from the gaps.
    ASSERT_EQ(previewAndWait(kFirstFrom + 30), Look::Frame);
    EXPECT_EQ(s_server->takeRequests().size(), 2u);
}

TEST_F(TimelinePreviewTest, ASweepFetchesOnlyWhereThePointerRests) {
    for (qint64 moment = kFirstFrom + 5; moment < kFirstTo; moment += 37)
        m_preview->previewMoment(at(moment), 10);
    const qint64 rest = kFirstFrom + 777;
    ASSERT_EQ(previewAndWait(rest), Look::Frame);
    const auto requests = s_server->takeRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests.back(),
              QStringLiteral("GET ") +
                  RecordingServer::segmentPath(frameMomentOf(rest) / RecordingServer::kSegmentSeconds));
}

TEST_F(TimelinePreviewTest, MovingOnDropsTheFetchUnderWay) {
    s_server->holdSegments();
    const qint64 first = kFirstFrom + 300;
    m_preview->previewMoment(at(first), 10);
    ASSERT_TRUE(waitUntil([&] { return s_server->heldSegments() == 1; }, kWaitMs));
    EXPECT_TRUE(m_preview->fetching());

    const qint64 second = kFirstFrom + 600;
    m_preview->previewMoment(at(second), 20);
    EXPECT_EQ(m_preview->look(), Look::Pending);
    s_server->releaseSegments();
    ASSERT_TRUE(waitUntil([&] { return m_preview->look() == Look::Frame; }, kWaitMs));
    EXPECT_TRUE(near(centreOf(m_preview->frame()), RecordingServer::colourAt(frameMomentOf(second))));
    // The first fetch ended with its aborted request: its slot got no frame.
    EXPECT_FALSE(m_cache.find(QStringLiteral("cam-1"), TimelinePreview::slotOf(at(first))));
    EXPECT_FALSE(m_preview->fetching());
}

TEST_F(TimelinePreviewTest, APlaylistNotServedShowsTheTimeAloneAndIsAskedAgainOnlyAfterThePause) {
    s_server->refusePlaylists(1);
    ASSERT_EQ(previewAndWait(kFirstFrom + 50), Look::TimeOnly);
    const auto refused = std::chrono::steady_clock::now();
    EXPECT_EQ(s_server->takeRequests().size(), 1u);

    // Back on the same slot and on another slot of the same playlist: nothing is asked meanwhile.
    m_preview->clear();
    m_preview->previewMoment(at(kFirstFrom + 50), 10);
    EXPECT_EQ(m_preview->look(), Look::TimeOnly);
    m_preview->previewMoment(at(kFirstFrom + 70), 10);
    EXPECT_EQ(m_preview->look(), Look::TimeOnly);
    EXPECT_FALSE(m_preview->fetching());

    ASSERT_TRUE(waitUntil([&] { return std::chrono::steady_clock::now() - refused > m_timings.retryPause; },
                          kWaitMs));
    EXPECT_TRUE(s_server->takeRequests().empty());
    ASSERT_EQ(previewAndWait(kFirstFrom + 50), Look::Frame);
    EXPECT_EQ(s_server->takeRequests().size(), 2u);
}

TEST_F(TimelinePreviewTest, APreviewGoneMidFetchLeavesNothingBehind) {
    s_server->holdSegments();
    const qint64 moment = kFirstFrom + 900;
    m_preview->previewMoment(at(moment), 10);
    ASSERT_TRUE(waitUntil([&] { return s_server->heldSegments() == 1; }, kWaitMs));
    m_preview.reset();
    s_server->releaseSegments();
    // A whole fetch after it, long after an answer that was not aborted would have been decoded.
    m_preview = makePreview(QStringLiteral("cam-1"));
    ASSERT_EQ(previewAndWait(kFirstFrom + 1500), Look::Frame);
    EXPECT_FALSE(m_cache.find(QStringLiteral("cam-1"), TimelinePreview::slotOf(at(moment))));
}

TEST(PreviewFrameCache, StaysWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    const QImage frame(160, 90, QImage::Format_RGBA8888);
    PreviewFrameCache cache(3 * frame.sizeInBytes());
    for (qint64 slot = 0; slot < 3; ++slot)
        cache.insert(QStringLiteral("cam"), slot, frame);
    // Slot 0 used again: slot 1 is now the oldest.
    EXPECT_TRUE(cache.find(QStringLiteral("cam"), 0));
    cache.insert(QStringLiteral("cam"), 3, frame);
    EXPECT_EQ(cache.count(), 3);
    EXPECT_LE(cache.bytes(), cache.budget());
    EXPECT_TRUE(cache.find(QStringLiteral("cam"), 0));
    EXPECT_FALSE(cache.find(QStringLiteral("cam"), 1));
    EXPECT_TRUE(cache.find(QStringLiteral("cam"), 3));
    EXPECT_FALSE(cache.find(QStringLiteral("other"), 3));
}

} // namespace
} // namespace merova::test
