// The timeline preview of the camera view against merova-sim, with the real frame module and the real
// player (headless libmpv) playing the live stream meanwhile: the marks of the preview frames read
// the moments previewed, within their slots; a gap shows the time alone and the service hears
// nothing of it; a playlist not served yet is asked again after the pause and then shows its frame;
// a view closed while a frame is on its way leaves nothing behind.

#include "sim_client_fixture.h"

#include "services/frame_module.h"
#include "state/app_context.h"

#include "support/await_task.h"
#include "support/moment_mark.h"
#include "support/wait.h"

#include <QDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace merova {
namespace {

using namespace std::chrono_literals;
using Look = TimelinePreview::Look;

constexpr int kWaitMs = 30000;
const QString kCamera = QStringLiteral("cam-entrance");

const bool kModuleFromDataFolder = [] {
    FrameModule::setSharedFolder(
        QDir(qEnvironmentVariable("MEROVA_BIN_DIR")).filePath(QStringLiteral("data")));
    return true;
}();

struct Span {
    qint64 from = 0;
    qint64 to = 0;
};

class SimTimelinePreviewTest : public test::SimPlaybackTest {
protected:
    void SetUp() override {
        SimPlaybackTest::SetUp();
        startSignedIn();
    }

    // A view playing the live stream with the day's ranges loaded.
    std::unique_ptr<CameraDetailPageState> openView() {
        CameraViewTimings timings{15000ms, 10000ms, 300ms};
        timings.preview.retryPause = 500ms;
        auto state = loadCameraView(kCamera, kWaitMs, timings);
        MEROVA_TRY_VERIFY(state->isPlaying() && state->timeline() != nullptr, kWaitMs);
        return state;
    }

    // The day's recorded spans that ended (or reach) a minute before now or earlier.
    static std::vector<Span> spans() {
        std::vector<Span> result;
        const auto& day = AppContext::instance().cameraView().dvrDailyResponse;
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        if (!day || !day->model || !day->model->ranges)
            return result;
        for (const auto& range : *day->model->ranges) {
            const qint64 from = range.from.value_or(0);
            const qint64 to = std::min(from + range.duration.value_or(0), now - 60);
            if (to - from > 120)
                result.push_back({from, to});
        }
        return result;
    }

    // Previews the moment and waits until the preview shows what it will.
    static Look previewAndWait(TimelinePreview& preview, qint64 moment) {
        preview.previewMoment(QDateTime::fromSecsSinceEpoch(moment), 100);
        EXPECT_TRUE(test::waitUntil([&] { return preview.look() != Look::Pending; }, kWaitMs));
        return preview.look();
    }

    std::vector<std::string> requests() const {
        const auto answer = m_client->Get("/admin/requests");
        if (!answer || answer->status != 200)
            return {};
        return nlohmann::json::parse(answer->body).get<std::vector<std::string>>();
    }
    void clearRequests() const { ASSERT_EQ(m_client->Delete("/admin/requests")->status, 200); }

    // The requests of the camera's DVR playlists, and of its segments, with the second each names.
    struct Asked {
        std::vector<qint64> playlistStarts;
        std::vector<qint64> segmentIndexes;
    };
    Asked askedMedia() const {
        Asked asked;
        const std::string playlist = "GET /hls/" + kCamera.toStdString() + "/live-";
        const std::string segment = "GET /hls/" + kCamera.toStdString() + "/seg-";
        for (const std::string& request : requests()) {
            if (request.rfind(playlist, 0) == 0)
                asked.playlistStarts.push_back(std::stoll(request.substr(playlist.size())));
            else if (request.rfind(segment, 0) == 0)
                asked.segmentIndexes.push_back(std::stoll(request.substr(segment.size())));
        }
        return asked;
    }
};

TEST_F(SimTimelinePreviewTest, FramesOfThreeMomentsReadThoseMomentsWithinTheirSlotsWhileLivePlays) {
    auto state = openView();
    const std::vector<Span> recorded = spans();
    ASSERT_FALSE(recorded.empty());
    const Span& first = recorded.front();
    const Span& last = recorded.back();
    const qint64 moments[] = {first.from + 67, (last.from + last.to) / 2 + 3, last.to - 41};
    const double livePosition = m_player->position();
    for (const qint64 moment : moments) {
        SCOPED_TRACE(moment);
        ASSERT_EQ(previewAndWait(state->preview(), moment), Look::Frame);
        const QImage frame = state->preview().frame();
        EXPECT_EQ(frame.size(), QSize(160, 90));
        const std::optional<qint64> mark = test::readMomentMark(frame);
        ASSERT_TRUE(mark) << "no readable mark in the preview";
        EXPECT_EQ(TimelinePreview::slotOf(QDateTime::fromSecsSinceEpoch(*mark)),
                  TimelinePreview::slotOf(QDateTime::fromSecsSinceEpoch(moment)))
            << "mark " << *mark << " for the moment " << moment;
    }
    // The live picture ran on meanwhile.
    EXPECT_TRUE(state->isLiveMode());
    MEROVA_TRY_VERIFY(m_player->position() > livePosition + 1.0, kWaitMs);
}

TEST_F(SimTimelinePreviewTest, AGapShowsTheTimeAloneAndTheServiceHearsNothingOfIt) {
    auto state = openView();
    const std::vector<Span> recorded = spans();
    const auto gapAfter = std::adjacent_find(
        recorded.begin(), recorded.end(), [](const Span& a, const Span& b) { return b.from - a.to >= 120; });
    ASSERT_NE(gapAfter, recorded.end()) << "the day has no gap of two minutes";
    const Span gap{gapAfter->to, std::next(gapAfter)->from};
    clearRequests();

    TimelinePreview& preview = state->preview();
    preview.previewMoment(QDateTime::fromSecsSinceEpoch((gap.from + gap.to) / 2), 300);
    EXPECT_EQ(preview.look(), Look::TimeOnly);
    EXPECT_FALSE(preview.fetching());
    preview.previewMoment(QDateTime::fromSecsSinceEpoch(gap.from + 30), 310);
    EXPECT_EQ(preview.look(), Look::TimeOnly);
    // A recorded moment after it: its fetch is the only one.
    ASSERT_EQ(previewAndWait(preview, gapAfter->to - 100), Look::Frame);

    const Asked asked = askedMedia();
    EXPECT_EQ(asked.playlistStarts.size(), 1u);
    for (const qint64 start : asked.playlistStarts)
        EXPECT_FALSE(start >= gap.from && start < gap.to) << "a playlist of the gap: " << start;
    for (const qint64 index : asked.segmentIndexes) {
        // Segments are 2 s long, counted from the epoch.
        EXPECT_FALSE(index * 2 + 2 > gap.from && index * 2 < gap.to) << "a segment of the gap: " << index;
    }
}

TEST_F(SimTimelinePreviewTest, APlaylistNotServedYetIsAskedAgainAfterThePauseAndThenShowsItsFrame) {
    auto state = openView();
    const std::vector<Span> recorded = spans();
    ASSERT_FALSE(recorded.empty());
    const qint64 moment = recorded.front().from + 300;
    clearRequests();
    ASSERT_EQ(m_client->Post("/admin/faults", R"({"route":"hls","fault":"status:404"})", "application/json")
                  ->status,
              200);
    TimelinePreview& preview = state->preview();
    ASSERT_EQ(previewAndWait(preview, moment), Look::TimeOnly);
    ASSERT_EQ(m_client->Delete("/admin/faults/hls")->status, 200);
    const auto refused = std::chrono::steady_clock::now();
    const size_t askedOnce = askedMedia().playlistStarts.size();
    EXPECT_GE(askedOnce, 1u);

    // Within the pause the pointer comes back: nothing is asked.
    preview.clear();
    preview.previewMoment(QDateTime::fromSecsSinceEpoch(moment), 100);
    EXPECT_EQ(preview.look(), Look::TimeOnly);
    ASSERT_TRUE(test::waitUntil([&] { return std::chrono::steady_clock::now() - refused > 600ms; }, kWaitMs));
    ASSERT_EQ(previewAndWait(preview, moment), Look::Frame);
    EXPECT_EQ(askedMedia().playlistStarts.size(), askedOnce + 1);
    EXPECT_TRUE(test::readMomentMark(preview.frame()));
}

TEST_F(SimTimelinePreviewTest, AViewClosedWhileAFrameIsOnItsWayLeavesNothingBehind) {
    auto state = openView();
    const std::vector<Span> recorded = spans();
    ASSERT_FALSE(recorded.empty());
    const qint64 moment = recorded.front().from + 500;
    clearRequests();
    ASSERT_EQ(m_client->Post("/admin/faults", R"({"route":"hls","fault":"latency:3000"})", "application/json")
                  ->status,
              200);
    state->preview().previewMoment(QDateTime::fromSecsSinceEpoch(moment), 100);
    MEROVA_TRY_VERIFY(!askedMedia().playlistStarts.empty(), kWaitMs);
    EXPECT_TRUE(state->preview().fetching());
    state.reset();
    ASSERT_EQ(m_client->Delete("/admin/faults/hls")->status, 200);

    // A whole fetch of a new view after it: long after the first answer would have come.
    auto again = openView();
    ASSERT_EQ(previewAndWait(again->preview(), recorded.back().to - 100), Look::Frame);
    EXPECT_FALSE(AppContext::instance().previewFrames().find(
        kCamera, TimelinePreview::slotOf(QDateTime::fromSecsSinceEpoch(moment))));
}

} // namespace
} // namespace merova
