/*
 * Runs the real host executable as a child process and judges it from outside, by its exit code
 * and its two output streams. Each test goes through runHost, which gives the child a fresh home
 * folder and the settings that make it end by itself. The failure tests also check that no first
 * frame was reported, so an error has to stop the host before it paints.
 */
#include "host_environment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString binDir() {
    return qEnvironmentVariable("MEROVA_BIN_DIR");
}

// The exit code stays -1 when the host hangs or crashes, so neither case can pass for an expected
// 0 or 1.
struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the host on the offscreen platform with its own store folder, asks it to report its
// first painted frame and to quit right after it.
RunResult runHost(const QString& program, const QStringList& extraEnvironment = {}) {
    // The folder is removed when this function returns; the process is declared later and so is
    // destroyed first.
    QTemporaryDir home;
    QProcessEnvironment environment = merova::test::hostEnvironment(home.path(), extraEnvironment);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("MEROVA_REPORT_FIRST_FRAME", "1");
    environment.insert("MEROVA_EXIT_AFTER_FIRST_FRAME", "1");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {"--some-argument"});
    RunResult result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        ADD_FAILURE() << "the host did not end within 30 s";
        return result;
    }
    // QProcess gives a meaningful exit code only after a normal exit.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

TEST(HostProcess, ShowsTheFirstFrameAndEndsWithZero) {
    const auto result = runHost(QDir(binDir()).filePath("merova"));
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("first-frame")) << result.out.toStdString();
}

TEST(HostProcess, MissingApplicationLibraryEndsWithOneAndNoWindow) {
    QTemporaryDir installation;
    // Only the executable is copied, so the new folder holds no library beside it.
    ASSERT_TRUE(QFile::copy(QDir(binDir()).filePath("merova"), installation.filePath("merova")));
    QFile::setPermissions(installation.filePath("merova"), QFile::ExeOwner | QFile::ReadOwner);

    const auto result = runHost(installation.filePath("merova"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("cannot load the application library")) << result.err.toStdString();
    EXPECT_FALSE(result.out.contains("first-frame"));
}

TEST(HostProcess, InvalidDeploymentSettingEndsWithOneAndAClearMessage) {
    // Extra assignments are inserted after the defaults, so this value replaces the valid key from
    // hostEnvironment.
    const auto result = runHost(QDir(binDir()).filePath("merova"), {"MEROVA_CREDENTIAL_KEY=short"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("credential key")) << result.err.toStdString();
    EXPECT_FALSE(result.out.contains("first-frame"));
}

} // namespace
