// Snapshots with the real player (headless libmpv) against merova-sim: in live and recorded playback
// of the camera view and in the clip player, each snapshot is a PNG file of the video's own size
// that shows a picture, not a black frame.

#include "sim_client_fixture.h"
#include "snapshot_picture.h"

#include "state/app_context.h"
#include "state/clips/watch_clip_screen_state.h"

#include "support/await_task.h"
#include "support/wait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace merova {
namespace {

// The longest each wait may take, in milliseconds. Waits end as soon as their condition holds, so
// only a failing run takes this long.
constexpr int kWaitMs = 20000;
const QString kCamera = QStringLiteral("cam-entrance");
// The size the simulator is asked to stream and the size each picture file is checked against.
// Both uses read this one value, so they cannot drift apart.
const QSize kPicture(640, 360);

class SimSnapshotTest : public test::SimPlaybackTest {
protected:
    void SetUp() override {
        SimPlaybackTest::SetUp();
        ASSERT_TRUE(m_pictures.isValid());
        // With the present kPicture the first value becomes "640x360@15".
        startSignedIn({QStringLiteral("--picture"),
                       QStringLiteral("%1x%2@15").arg(kPicture.width()).arg(kPicture.height()),
                       QStringLiteral("--clip-ready-delay"), QStringLiteral("1")});
    }

    // Takes a snapshot with `take` and waits for the file the taker reports.
    QString snapshot(SnapshotTaker& taker, const std::function<void()>& take) {
        // The spies are attached before `take` runs, so a report sent from inside the call is
        // caught as well.
        taker.setFolder(m_pictures.path());
        QSignalSpy saved(&taker, &SnapshotTaker::saved);
        QSignalSpy failed(&taker, &SnapshotTaker::failed);
        take();
        // Waiting for either signal lets a failed snapshot end the wait at once and put its own
        // text into the test's message. After a failure the returned path is empty, and
        // isPictureFile rejects an empty path as no PNG.
        MEROVA_TRY_VERIFY(!saved.isEmpty() || !failed.isEmpty(), kWaitMs);
        EXPECT_TRUE(failed.isEmpty()) << failed.value(0).value(0).toString().toStdString();
        return saved.isEmpty() ? QString() : saved[0][0].toString();
    }

    // A clip of the camera's last recorded minutes, once the service has it ready.
    std::optional<QString> readyClipUrl() {
        const auto total =
            m_client->Get("/api/v1/Stream/GetRecordedDvrInfo/cam-entrance", test::bearer(m_token));
        if (!total || total->status != 200)
            return std::nullopt;
        // The integer division cuts the end down to a whole minute, since the request's text has
        // no seconds: 1765000030 becomes 1765000020.
        const qint64 end = nlohmann::json::parse(total->body)["model"]["to"].get<qint64>() / 60 * 60;
        // Formats in local time, day first: 14:02 on 15 December 2026 gives "151220261402".
        const auto text = [](qint64 seconds) {
            return QDateTime::fromSecsSinceEpoch(seconds)
                .toString(QStringLiteral("ddMMyyyyHHmm"))
                .toStdString();
        };
        // Asks for the two minutes that end at the cut minute, so the clip never reaches past the
        // last recorded second.
        const auto created =
            m_client->Post("/api/v1/Stream/DownloadDvrClip/cam-entrance", test::bearer(m_token),
                           nlohmann::json{{"startDate", text(end - 120)}, {"endDate", text(end)}}.dump(),
                           "application/json");
        if (!created || created->status != 200)
            return std::nullopt;
        // The pause sits in the loop's step, so a list request that fails and takes `continue`
        // also waits 200 ms before the next try.
        for (QDeadlineTimer deadline(kWaitMs); !deadline.hasExpired(); QThread::msleep(200)) {
            const auto list = m_client->Get("/api/v1/Stream/DownloadRequest/cam-entrance?per_page=1000",
                                            test::bearer(m_token));
            if (!list || list->status != 200)
                continue;
            const auto clips = nlohmann::json::parse(list->body)["model"];
            // Only the last entry is read, so the clip just asked for has to stand at the end of
            // the list. An entry without a status counts as 0 and is polled further.
            if (!clips.empty() && clips.back().value("status", 0) == 4)
                return QString::fromStdString(clips.back()["fileUrl"].get<std::string>());
        }
        return std::nullopt;
    }

    static const CameraViewSession& view() { return AppContext::instance().cameraView(); }

    QTemporaryDir m_pictures;
};

TEST_F(SimSnapshotTest, LiveAndRecordedFramesArePicturesOfTheVideosSize) {
    const auto owned = loadCameraView(kCamera, kWaitMs);
    // Stops here if the load recorded a failure, before the pointer is dereferenced.
    ASSERT_FALSE(HasFailure());
    CameraDetailPageState& state = *owned;
    MpvPlayer& mpv = *m_player;
    MEROVA_TRY_VERIFY(state.isPlaying() && mpv.position() > 0.5, kWaitMs);
    const QString live = snapshot(state.snapshots(), [&] { state.takeSnapshot(); });
    EXPECT_TRUE(test::isPictureFile(live, kPicture)) << "live";

    ASSERT_TRUE(view().dvrTotalRange && view().dvrTotalRange->model);
    // Five minutes before the recorded end, which leaves recording after the moment for playback
    // to run into.
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(view().dvrTotalRange->model->to.value_or(0) - 300);
    state.setSelectedDvrPoint(moment);
    // The mode is awaited first. Otherwise the position check on the next line could be met by the
    // live stream that is still playing.
    MEROVA_TRY_VERIFY(!state.isLiveMode(), kWaitMs);
    MEROVA_TRY_VERIFY(mpv.isPlaying() && mpv.position() > 1.0, kWaitMs);
    const QString recorded = snapshot(state.snapshots(), [&] { state.takeSnapshot(); });
    EXPECT_TRUE(test::isPictureFile(recorded, kPicture)) << "recorded";
    // Named by the recorded moment, a few seconds of playback after the one picked.
    const QString name = QFileInfo(recorded).fileName();
    ASSERT_TRUE(name.startsWith(QStringLiteral("Entrance "))) << name.toStdString();
    // "Entrance " has 9 characters, and the date and time after it take 19.
    const QDateTime named = QDateTime::fromString(name.mid(9, 19), QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    EXPECT_TRUE(named >= moment && named <= moment.addSecs(60)) << name.toStdString();
}

TEST_F(SimSnapshotTest, ClipFramesArePicturesOfTheVideosSize) {
    const auto url = readyClipUrl();
    ASSERT_TRUE(url);
    auto player = test::headlessPlayer();
    // The state takes ownership of the player below. This reference stays usable because the state
    // lives to the end of the test.
    MpvPlayer& mpv = *player;
    WatchClipScreenState state(*url, std::move(player));
    const QDateTime clipStart(QDate(2026, 12, 15), QTime(14, 0));
    state.setClipOrigin(QStringLiteral("Giriş"), clipStart);
    state.start();
    MEROVA_TRY_VERIFY(mpv.isPlaying() && mpv.position() > 1.0, kWaitMs);
    const QString path = snapshot(state.snapshots(), [&] { state.takeSnapshot(); });
    EXPECT_TRUE(test::isPictureFile(path, kPicture)) << "clip";
    // The name ends its check at "14-0", so any minute from 14:00 to 14:09 passes and the exact
    // playback position does not matter.
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("Giriş 2026-12-15 14-0")))
        << path.toStdString();
}

TEST_F(SimSnapshotTest, APlayerWithoutVideoReportsAFailure) {
    // Nothing is opened in this player, so there is no frame to write. The request must still be
    // answered, with its own path and false, and must leave no file.
    MpvPlayer player(MpvPlayer::Outputs{QStringLiteral("null"), QStringLiteral("null")});
    QSignalSpy finished(&player, &VideoPlayer::snapshotFinished);
    const QString path = QDir(m_pictures.path()).filePath(QStringLiteral("none.png"));
    player.takeSnapshot(path);
    MEROVA_TRY_VERIFY(!finished.isEmpty(), kWaitMs);
    EXPECT_EQ(finished[0], (QVariantList{path, false}));
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
} // namespace merova
