// The remux module as the application finds it: loaded from a folder, or missing, or without its
// entry point; and a real HLS stream made by ffmpeg, served on 127.0.0.1, remuxed through it.

#include "support/hls_server.h"
#include "support/wait.h"

#include "languages/languages.h"
#include "services/clip_download.h"
#include "services/remux_module.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

namespace merova::test {
namespace {

using namespace std::chrono_literals;

// The folder comes from the environment at run time, so the tests need MEROVA_BIN_DIR set; without
// it the path is relative to the working directory.
QString dataFolder() {
    return QDir(qEnvironmentVariable("MEROVA_BIN_DIR")).filePath(QStringLiteral("data"));
}

// Hidden and system entries are listed too, so a leftover partial file under a dot name also fails
// the checks that expect an empty list. Subfolders are not reported.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// ffprobe's duration of the file's container; -1 when it cannot read it.
double probedDuration(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                   path});
    // waitForFinished is also false when the program could not be started, so a missing ffprobe
    // gives -1 just like a timeout of 30 seconds.
    if (!process.waitForFinished(30'000) || process.exitCode() != 0)
        return -1;
    bool ok = false;
    const double duration = QString::fromUtf8(process.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? duration : -1;
}

TEST(RemuxModule, ServesFromItsFolderAndSaysWhyNotWhenItCannot) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    struct Row {
        const char* name;
        QString folder;
        bool serves;
        // Must occur in the failure text. Every string contains the empty one, so the row that
        // serves passes this check whatever the text is.
        QString failureNames;
    };
    const Row rows[] = {
        {"the built module", dataFolder(), true, QString()},
        {"an empty folder", empty.path(), false, QStringLiteral("cannot be loaded")},
        {"a library without the entry point", QStringLiteral(MEROVA_TEST_MODULE_WITHOUT_ENTRY_DIR), false,
         QStringLiteral("has no entry point merova_remux_hls")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RemuxModule module(row.folder);
        const RemuxModule::Loaded& loaded = module.load();
        EXPECT_EQ(loaded.service.has_value(), row.serves);
        EXPECT_TRUE(loaded.failure.contains(row.failureNames)) << loaded.failure.toStdString();
        // Addresses are compared, not contents: an equal copy would fail.
        EXPECT_EQ(&module.load(), &loaded) << "a second load answers the first";
    }
}

class RemuxThroughTheModule : public ::testing::Test {
protected:
    // One server serves the whole suite. When it does not start, the reason stays in s_error and
    // SetUp fails each test with it before its body runs.
    static void SetUpTestSuite() { s_server = HlsServer::start(&s_error); }
    static void TearDownTestSuite() { s_server.reset(); }
    void SetUp() override {
        ASSERT_TRUE(s_server) << s_error.toStdString();
        ASSERT_TRUE(m_folder.isValid());
    }

    static inline std::unique_ptr<HlsServer> s_server;
    static inline QString s_error;
    // Each test gets its own fixture object and so a new empty folder, which the checks for no
    // files rely on.
    QTemporaryDir m_folder;
};

TEST_F(RemuxThroughTheModule, WritesTheStreamAsOneMp4AndReportsItsProgress) {
    RemuxModule module(dataFolder());
    const RemuxModule::Loaded& loaded = module.load();
    ASSERT_TRUE(loaded.service) << loaded.failure.toStdString();
    HlsRemuxer::Progress last;
    int reports = 0;
    // An atomic cannot be copied, so remux works with this very object, and const lets it only
    // read the flag.
    const std::atomic_bool cancel{false};
    const QString target = m_folder.filePath(QStringLiteral("stream.mp4"));
    const auto failure = loaded.service->remux(
        QUrl(s_server->playlistUrl()), target, 10s,
        [&](const HlsRemuxer::Progress& progress) {
            last = progress;
            ++reports;
        },
        cancel);
    ASSERT_FALSE(failure) << failure->detail.toStdString();
    EXPECT_GT(reports, 10);
    // The last report has to come after the last write, or its byte count would fall short of the
    // finished file.
    EXPECT_EQ(last.bytesWritten, QFileInfo(target).size());
    EXPECT_NEAR(static_cast<double>(last.mediaTotalMs), 4000.0, 100.0);
    // The done time may pass the total, so equality is not required.
    EXPECT_GE(last.mediaDoneMs, last.mediaTotalMs);
    // Measures the file itself, independently of the reports: 3.8 to 4.2 seconds pass, and the -1
    // of a failed probe does not.
    EXPECT_NEAR(probedDuration(target), 4.0, 0.2);
}

TEST_F(RemuxThroughTheModule, ASetCancelFlagEndsItWithoutAFile) {
    RemuxModule module(dataFolder());
    const RemuxModule::Loaded& loaded = module.load();
    ASSERT_TRUE(loaded.service) << loaded.failure.toStdString();
    // Set before the call, so this covers cancelling at the start, not in the middle of a
    // transfer.
    const std::atomic_bool cancel{true};
    const auto failure = loaded.service->remux(
        QUrl(s_server->playlistUrl()), m_folder.filePath(QStringLiteral("stream.mp4")), 10s, {}, cancel);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, DownloadFailure::Kind::Cancelled);
    EXPECT_EQ(filesIn(m_folder.path()), QStringList{});
}

// The application's own module pointed at an empty folder: the only case of this program that uses it.
TEST_F(RemuxThroughTheModule, ASaveWithoutTheModuleFailsWithAMessageAndNoFile) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    RemuxModule::setSharedFolder(empty.path());
    ClipDownload download;
    bool ended = false;
    // Starts as the opposite of the expected result, so the check below passes only if the signal
    // really delivered false.
    bool ok = true;
    QString error;
    // Connected before start, so that an end signalled from within start is caught too.
    QObject::connect(&download, &ClipDownload::finished, [&](bool succeeded, const QString& text) {
        ended = true;
        ok = succeeded;
        error = text;
    });
    download.start(QUrl(s_server->playlistUrl()), m_folder.filePath(QStringLiteral("clip.mp4")));
    ASSERT_TRUE(waitUntil([&] { return ended; }, 30'000));
    EXPECT_FALSE(ok);
    // Filling the placeholder with nothing leaves the fixed words: a text like "Cannot save: %1"
    // becomes "Cannot save: ". As a prefix this works only while the placeholder stands last in
    // the text.
    const QString expectedStart = Languages::of().clipSaveUnavailable().arg(QString());
    EXPECT_TRUE(error.startsWith(expectedStart)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("merova_remux"))) << error.toStdString();
    EXPECT_EQ(filesIn(m_folder.path()), QStringList{});
}

} // namespace
} // namespace merova::test
