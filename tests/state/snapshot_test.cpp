// Snapshots without widgets: the file names (unsafe camera names, numbering), the taker against a
// recording test player, and the clip player's snapshot moment.

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "state/clips/watch_clip_screen_state.h"
#include "state/snapshot_naming.h"
#include "state/snapshot_taker.h"

#include "support/fake_video_player.h"
#include "support/scoped_time_zone.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace merova {
namespace {

// Checks how a snapshot gets its file name and how a request, the player's report and the file on
// disk combine into a saved or failed signal. Naming is tested through plain functions. The taker
// and the clip state run against a fake player that just records the paths it is asked to write,
// so a test plays the player's part: it creates the file, then emits snapshotFinished. That order
// matters, since a success report without a file counts as a failure. Names use local time, and so
// does the moment shared by the tests.
const QDateTime kMoment(QDate(2026, 12, 15), QTime(14, 3, 22));

// True when the file opened and took every byte. The folder must exist already, as opening a QFile
// creates no folders. The default bytes are no real image, which is enough where a test needs the
// file just to exist.
bool writeFile(const QString& path, const QByteArray& bytes = "png") {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(SnapshotNaming, CameraNamesBecomeOneSafeFileNameInTheFolder) {
    // Each forbidden character becomes one underscore, and dots and spaces at the ends go:
    // "../../etc/passwd" turns into ".._.._etc_passwd" and, without its two leading dots,
    // "_.._etc_passwd". When nothing is left of the name, the id goes through the same cleaning,
    // and after that "Merova" stands in. The label holds at most 48 UTF-16 units. A camera emoji
    // takes two, so after 47 letters the cut would split it, and the whole emoji is dropped
    // instead.
    const struct {
        const char* name;
        QString cameraName;
        QString cameraId;
        QString expected;
    } cases[] = {
        {"plain", "Gate", "cam-1", "Gate 2026-12-15 14-03-22.png"},
        {"turkish letters kept", "Giriş Kapısı ğüşöçıİ", "cam-1",
         "Giriş Kapısı ğüşöçıİ 2026-12-15 14-03-22.png"},
        {"parent folder", "../../etc/passwd", "cam-1", "_.._etc_passwd 2026-12-15 14-03-22.png"},
        {"windows separators and drive", "C:\\Users\\x", "cam-1", "C__Users_x 2026-12-15 14-03-22.png"},
        {"reserved characters", "a<b>c:d\"e|f?g*h", "cam-1", "a_b_c_d_e_f_g_h 2026-12-15 14-03-22.png"},
        {"control characters", QStringLiteral("a\tb\nc") + QChar(0x7f) + QChar(0x85), "cam-1",
         "a_b_c__ 2026-12-15 14-03-22.png"},
        {"leading and trailing dots and spaces", " ..Gate. . ", "cam-1", "Gate 2026-12-15 14-03-22.png"},
        {"only dots: the id", "..", "cam-1", "cam-1 2026-12-15 14-03-22.png"},
        {"no name: the id", "", "cam/1", "cam_1 2026-12-15 14-03-22.png"},
        {"neither", " ", "..", "Merova 2026-12-15 14-03-22.png"},
        {"long name cut", QString(60, QLatin1Char('x')), "cam-1",
         QString(48, QLatin1Char('x')) + " 2026-12-15 14-03-22.png"},
        {"cut keeps whole letters", QString(47, QLatin1Char('x')) + QStringLiteral("\U0001F4F7\U0001F4F7"),
         "cam-1", QString(47, QLatin1Char('x')) + " 2026-12-15 14-03-22.png"},
    };
    for (const auto& c : cases) {
        // The two steps run as a pair: the label is cleaned first, then the moment and the
        // extension are added, so the length limit never cuts into the time.
        const QString fileName = snapshotFileName(snapshotCameraLabel(c.cameraName, c.cameraId), kMoment);
        EXPECT_EQ(fileName, c.expected) << c.name;
        // Whatever the name, the file lands directly in the folder.
        EXPECT_EQ(QFileInfo(QDir("/pictures/Merova").filePath(fileName)).absolutePath(), "/pictures/Merova")
            << c.name;
    }
}

TEST(SnapshotNaming, TheMomentIsWrittenInLocalTime) {
    // Istanbul is three hours ahead of UTC, so 11:03:22 UTC has to come out as 14-03-22. Fixing
    // the zone keeps the result independent of the machine running the test.
    const test::ScopedTimeZone istanbul("Europe/Istanbul");
    const QDateTime utc(QDate(2026, 12, 15), QTime(11, 3, 22), Qt::UTC);
    EXPECT_EQ(snapshotFileName("Gate", utc), "Gate 2026-12-15 14-03-22.png");
}

TEST(SnapshotNaming, TakenNamesAreNumbered) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The dot inside "Gate.v2" checks that the number goes before the last dot, the one of the
    // extension, and not before the first.
    const QString name = QStringLiteral("Gate.v2 2026-12-15 14-03-22.png");
    // The caller decides what counts as taken. Here that is the disk alone; a different predicate
    // could also count names promised but not yet written.
    const auto onDisk = [](const QString& path) { return QFileInfo::exists(path); };

    EXPECT_EQ(unusedSnapshotPath(folder.path(), name, onDisk), folder.filePath(name));
    ASSERT_TRUE(writeFile(folder.filePath(name)));
    // With the plain name and "(2)" both present, the search has to go on to "(3)". Numbering
    // starts at 2 because the plain name counts as the first.
    ASSERT_TRUE(writeFile(folder.filePath("Gate.v2 2026-12-15 14-03-22 (2).png")));
    EXPECT_EQ(unusedSnapshotPath(folder.path(), name, onDisk),
              folder.filePath("Gate.v2 2026-12-15 14-03-22 (3).png"));
}

TEST(SnapshotNaming, TheDefaultFolderIsMerovaInThePictures) {
    const QString folder = defaultSnapshotFolder();
    EXPECT_EQ(QFileInfo(folder).fileName(), "Merova");
    // Both sides are made absolute through QFileInfo, so the comparison does not depend on how the
    // platform spells its pictures folder.
    EXPECT_EQ(
        QFileInfo(folder).absolutePath(),
        QFileInfo(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).absoluteFilePath());
}

class SnapshotTakerTest : public ::testing::Test {
protected:
    // The expected texts are English, so the locale is set before each test. The folder is two
    // levels deep and does not exist yet, which leaves its creation to the taker.
    void SetUp() override {
        LocalizationScope::instance().setLocale(QLocale(QLocale::English));
        ASSERT_TRUE(m_root.isValid());
        m_taker.setFolder(m_root.filePath("Pictures/Merova"));
    }
    // The locale belongs to a shared instance and would outlast the test; the failure test, for
    // one, ends in Turkish.
    void TearDown() override { LocalizationScope::instance().setLocale(QLocale(QLocale::English)); }

    QTemporaryDir m_root;
    // The order of these members matters. The reference is bound while m_owned still holds the
    // player, and it stays good after the move because moving a unique_ptr does not move the
    // object. The session then owns the player, the taker refers to the session, and the spies
    // come last so that they are destroyed before the taker they watch.
    std::unique_ptr<test::FakeVideoPlayer> m_owned = std::make_unique<test::FakeVideoPlayer>();
    test::FakeVideoPlayer& m_player = *m_owned;
    PlaybackSession m_playback{std::move(m_owned)};
    SnapshotTaker m_taker{m_playback};
    QSignalSpy m_saved{&m_taker, &SnapshotTaker::saved};
    QSignalSpy m_failed{&m_taker, &SnapshotTaker::failed};
};

TEST_F(SnapshotTakerTest, AsksThePlayerForAFileInTheFolderItMakesAndReportsTheSavedFile) {
    // Taking a snapshot only sends the request. The fake writes nothing, so until the test creates
    // the file and emits the report, neither signal may come.
    m_taker.take("Gate", kMoment);
    const QString path = m_root.filePath("Pictures/Merova/Gate 2026-12-15 14-03-22.png");
    ASSERT_EQ(m_player.calls()->snapshots, QStringList{path});
    EXPECT_TRUE(QFileInfo(m_taker.folder()).isDir());
    EXPECT_TRUE(m_saved.isEmpty());

    // The file has to be there before the success report, because the taker looks for it.
    ASSERT_TRUE(writeFile(path));
    emit m_player.snapshotFinished(path, true);
    ASSERT_EQ(m_saved.size(), 1);
    // The signal carries the path, the message and the label of the action offered with it.
    EXPECT_EQ(m_saved[0], (QVariantList{path, "Snapshot saved", "Open folder"}));
    EXPECT_TRUE(m_failed.isEmpty());
}

// Zoomed, the shown part is cut from the saved frame at the frame's own size, not from the screen.
TEST_F(SnapshotTakerTest, ZoomedItSavesTheShownPartCutFromTheWholeFrame) {
    // The zoom needs the video's size and the view's size before it can work out the shown part.
    // Both are 2:1 here, so the picture fills the view without bars and the corner of the view is
    // the corner of the picture.
    emit m_player.videoParamsChanged(400, 200);
    m_playback.zoom().setViewSize({200, 100});
    // 4x on the bottom right corner: the last quarter of the frame both ways.
    m_playback.zoom().zoomAt(std::log(4) / std::log(1.25), {200, 100});
    m_taker.take("Gate", kMoment);
    ASSERT_EQ(m_player.calls()->snapshots.size(), 1);
    const QString path = m_player.calls()->snapshots.front();
    // The whole frame at the video's size: a red frame whose bottom right quarter is blue.
    QImage frame(400, 200, QImage::Format_RGB32);
    frame.fill(Qt::red);
    // The blue part starts at three quarters of each side: 300 of 400 across and 150 of 200 down.
    for (int y = 150; y < 200; ++y)
        for (int x = 300; x < 400; ++x)
            frame.setPixel(x, y, qRgb(0, 0, 255));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // This must be a real PNG, unlike the bytes writeFile puts down by default, since the shown
    // part is cut from the decoded image.
    ASSERT_TRUE(frame.save(path, "PNG"));
    emit m_player.snapshotFinished(path, true);

    // The cut may finish after the report has been handled, so the signal is waited for, up to ten
    // seconds.
    MEROVA_TRY_COMPARE(m_saved.size(), 1, 10000);
    EXPECT_EQ(m_saved[0],
              (QVariantList{path, "Snapshot saved: the whole frame and the shown part", "Open folder"}));
    const QImage shown(SnapshotTaker::shownPartPath(path));
    EXPECT_TRUE(path.endsWith("Gate 2026-12-15 14-03-22.png"));
    EXPECT_TRUE(SnapshotTaker::shownPartPath(path).endsWith("Gate 2026-12-15 14-03-22 zoom.png"));
    // A quarter of each side at the frame's own resolution: 400 / 4 by 200 / 4. The view is
    // 200x100, so a copy of the screen would have had that size instead.
    ASSERT_EQ(shown.size(), QSize(100, 50));
    // The first pixel is blue only if the cut starts exactly at (300, 150); one pixel further left
    // or up would bring in red.
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(99, 49), qRgb(0, 0, 255));
    EXPECT_EQ(QImage(path).size(), QSize(400, 200)) << "the whole frame stays as it was";

    // Back at 1x only the whole frame is saved.
    m_playback.zoom().reset();
    m_taker.take("Gate", kMoment);
    // The moment is the same and the first file is on disk, so this request gets a numbered name
    // and leaves the first pair of files alone.
    const QString second = m_player.calls()->snapshots.last();
    ASSERT_TRUE(frame.save(second, "PNG"));
    emit m_player.snapshotFinished(second, true);
    // No wait is needed here: without a part to cut, the signal comes before the emit returns.
    ASSERT_EQ(m_saved.size(), 2);
    EXPECT_EQ(m_saved[1][1], "Snapshot saved");
    EXPECT_FALSE(QFileInfo::exists(SnapshotTaker::shownPartPath(second)));
}

// Neither file is written between the two calls, so looking at the disk would give the same name
// twice. The taker also has to count the names it has already asked for.
TEST_F(SnapshotTakerTest, TwoSnapshotsInOneSecondGetTwoFiles) {
    m_taker.take("Gate", kMoment);
    m_taker.take("Gate", kMoment);
    ASSERT_EQ(m_player.calls()->snapshots.size(), 2);
    EXPECT_NE(m_player.calls()->snapshots[0], m_player.calls()->snapshots[1]);
    EXPECT_TRUE(m_player.calls()->snapshots[1].endsWith("Gate 2026-12-15 14-03-22 (2).png"));
}

TEST_F(SnapshotTakerTest, FailuresGiveOneMessageInTheUsersLanguage) {
    // Success needs both a good report and a file. Each row breaks at least one of them, and the
    // last shows that a file on disk does not outweigh a failure report.
    const struct {
        const char* name;
        bool playerOk;
        bool fileWritten;
    } cases[] = {
        {"player reports failure", false, false},
        {"player reports success without a file", true, false},
        {"player reports failure after writing", false, true},
    };
    for (QLocale::Language language : {QLocale::English, QLocale::Turkish}) {
        LocalizationScope::instance().setLocale(QLocale(language));
        for (const auto& c : cases) {
            // The records are emptied for each case so that index 0 is this case's request and a
            // count of 1 means exactly one message.
            m_player.calls()->snapshots.clear();
            m_failed.clear();
            m_taker.take("Gate", kMoment);
            ASSERT_EQ(m_player.calls()->snapshots.size(), 1) << c.name;
            const QString path = m_player.calls()->snapshots[0];
            if (c.fileWritten) {
                ASSERT_TRUE(writeFile(path));
            }
            emit m_player.snapshotFinished(path, c.playerOk);
            ASSERT_EQ(m_failed.size(), 1) << c.name;
            EXPECT_EQ(m_failed[0][0].toString(), Languages::of().snapshotFailed()) << c.name;
            // Removes what the last row wrote, so the next language starts with an empty folder.
            // For the other rows there is nothing to remove.
            QFile::remove(path);
        }
    }
    // Turkish is still set after the loop. The literal text shows that the table really changed;
    // the comparison in the loop takes its expected text from the same table and could not show
    // that.
    EXPECT_EQ(LocalizationScope::instance().table().snapshotFailed(), "Anlık görüntü alınamadı.");
    EXPECT_TRUE(m_saved.isEmpty());
}

TEST_F(SnapshotTakerTest, AFolderThatCannotBeMadeFailsWithoutAskingThePlayer) {
    // A file stands where the folder should be.
    ASSERT_TRUE(writeFile(m_root.filePath("Pictures")));
    m_taker.take("Gate", kMoment);
    EXPECT_TRUE(m_player.calls()->snapshots.isEmpty());
    ASSERT_EQ(m_failed.size(), 1);
    // The user sees the folder with the platform's own separators, so the expected text has to
    // convert them as well.
    EXPECT_EQ(m_failed[0][0].toString(),
              Languages::of().snapshotFolderNotWritable().arg(QDir::toNativeSeparators(m_taker.folder())));
}

TEST_F(SnapshotTakerTest, ReportsOfOtherFilesAreIgnored) {
    const QString foreign = m_root.filePath("other.png");
    // The file exists, so the success report fails to count only because its path was never asked
    // for.
    ASSERT_TRUE(writeFile(foreign));
    emit m_player.snapshotFinished(foreign, true);
    emit m_player.snapshotFinished(foreign, false);
    EXPECT_TRUE(m_saved.isEmpty());
    EXPECT_TRUE(m_failed.isEmpty());
}

// The clip player.

class ClipSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        auto player = std::make_unique<test::FakeVideoPlayer>();
        // The raw pointer and the shared record are taken before the player is moved into the
        // state. The pointer is good only while the player lives, whereas the record can still be
        // read after it.
        m_player = player.get();
        m_calls = player->calls();
        // The player is a fake, so nothing is fetched from this address. Its file name matters,
        // though: without an origin, the snapshot is named after "clip-7".
        m_state =
            std::make_unique<WatchClipScreenState>("http://127.0.0.1:9/clips/clip-7.mp4", std::move(player));
        m_state->snapshots().setFolder(m_folder.path());
    }

    QTemporaryDir m_folder;
    test::FakeVideoPlayer* m_player = nullptr;
    std::shared_ptr<test::FakeVideoPlayer::Calls> m_calls;
    std::unique_ptr<WatchClipScreenState> m_state;
};

TEST_F(ClipSnapshotTest, NamedByTheCameraAndTheClipsStartPlusThePosition) {
    m_state->setClipOrigin("Giriş", kMoment);
    m_state->start();
    MEROVA_TRY_COMPARE(m_calls->opened.size(), 1, 5000);
    // 14:03:22 plus 75.6 seconds is 14:04:37.6. The name has whole seconds and drops the fraction,
    // so it says 37 and not 38.
    m_player->reportPosition(75.6);
    m_state->takeSnapshot();
    EXPECT_EQ(m_calls->snapshots,
              QStringList{QDir(m_folder.path()).filePath("Giriş 2026-12-15 14-04-37.png")});
}

TEST_F(ClipSnapshotTest, WithoutOriginTheClipsFileAndTheCurrentTimeNameIt) {
    // The moment comes from the real clock, so it is checked against a range, with a second to
    // spare on both sides.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    m_state->takeSnapshot();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    ASSERT_EQ(m_calls->snapshots.size(), 1);
    const QString name = QFileInfo(m_calls->snapshots[0]).fileName();
    ASSERT_TRUE(name.startsWith("clip-7 ")) << name.toStdString();
    // "clip-7 " is 7 characters long and the moment after it 19, which leaves out the extension.
    const QDateTime moment = QDateTime::fromString(name.mid(7, 19), "yyyy-MM-dd HH-mm-ss");
    // The name has no milliseconds, so they are taken off the lower bound too. Otherwise a bound
    // of 10:00:05.700 would reject a name that says 10:00:05.
    EXPECT_TRUE(moment >= before.addMSecs(-before.time().msec()) && moment <= after) << name.toStdString();
}

TEST_F(ClipSnapshotTest, AFailureAsksForTheMessageAndAStateGoneFirstHearsNothing) {
    QSignalSpy messages(m_state.get(), &ScreenState::messageRequested);
    m_state->takeSnapshot();
    emit m_player->snapshotFinished(m_calls->snapshots.value(0), false);
    EXPECT_EQ(messages.size(), 1);

    // The player outlives its state until its disposal runs; a late report reaches no one.
    m_state->takeSnapshot();
    // A QPointer turns null when its object is deleted, so the assertion after the reset proves
    // that the player is still there to emit. The event loop must not run in between, or the
    // player could be gone.
    QPointer<test::FakeVideoPlayer> player = m_player;
    const QString path = m_calls->snapshots.value(1);
    m_state.reset();
    ASSERT_TRUE(player);
    // With the file in place the report is a full success, so the silence cannot be put down to a
    // missing file.
    ASSERT_TRUE(writeFile(path));
    emit player->snapshotFinished(path, true);
    EXPECT_EQ(messages.size(), 1);
}

} // namespace
} // namespace merova
