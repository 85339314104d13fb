/*
 * Drives the application's start into failure through a real Engine and checks how the reason is
 * told: in a message box, on stderr and through the applicationFailed signal. Each test first
 * bends the environment, then loads the application from the data folder, and only then runs it,
 * with its watchers already in place. Environment variables and stderr belong to the whole
 * process, so scoped helpers change them and put them back. A timer reads and closes the message
 * box from within the event loop, since nobody is there to click it.
 */
#include "engine/engine.h"

#include "support/wait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace merova {
namespace {

// Sets environment variables for one test and puts the previous values back afterwards.
class ScopedEnvironment final {
public:
    // Undone in reverse order, so a variable changed twice ends with its first value: from A to B
    // to C the saved values are A and B, and B is put back before A.
    ~ScopedEnvironment() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            // A variable that was not set is removed again, not left as an empty one.
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }
    void set(const char* name, const QString& value) {
        save(name);
        qputenv(name, value.toUtf8());
    }
    void unset(const char* name) {
        save(name);
        qunsetenv(name);
    }

private:
    void save(const char* name) {
        m_saved.emplace_back(name,
                             qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    // Name and previous value, in the order of the changes; nullopt means that the variable was
    // not set.
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

// What the process writes to stderr while it lives.
class StderrCapture final {
public:
    // Redirects the file descriptor rather than the stream, so output that bypasses stdio is
    // caught as well. The flush sends text written earlier to the real stderr first.
    explicit StderrCapture(const QString& path) : m_path(path) {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
        if (file) {
            ::dup2(::fileno(file), STDERR_FILENO);
            // Descriptor 2 is a duplicate by now and keeps the file open after this close.
            std::fclose(file);
        }
    }
    ~StderrCapture() { restore(); }
    // Ends the capture: the restore flushes what is still buffered into the file before it is
    // read, and later output goes to the real stderr again.
    QString text() {
        restore();
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    void restore() {
        // Makes a second call do nothing, as when the destructor runs after text().
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QString m_path;
    int m_saved = -1;
};

// Watches for a message box while the application's entry runs, notes what it says and closes it.
class MessageBoxCloser final : public QObject {
public:
    // Looks every 20 ms. The timer also fires in the nested event loop of a modal box, where the
    // code that opened the box is held up.
    MessageBoxCloser() {
        connect(&m_timer, &QTimer::timeout, this, &MessageBoxCloser::look);
        m_timer.start(20);
    }
    QStringList texts;
    QStringList titles;

private:
    void look() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            // A box not yet visible is left for a later tick. One already handled can still be
            // among the top-level widgets after closing and must not be noted twice.
            if (!box || !box->isVisible() || m_closed.contains(box))
                continue;
            // The QPointer clears itself when the box is deleted, so a new box at the same address
            // is not taken for an old one.
            m_closed << box;
            // The texts are copied before close(), after which the box may be gone.
            texts << box->text();
            titles << box->windowTitle();
            box->close();
        }
    }
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_closed;
};

struct FailingStart {
    const char* name;
    // Prepares the failure inside the test's folder.
    std::function<void(const QTemporaryDir&, ScopedEnvironment&)> arrange;
    // Only the beginning is compared; the rest of the message is free to vary.
    QString expectedMessageStart;
};

TEST(StartupError, AFailingStartShowsItsReasonInAMessageBoxAndOnStderr) {
    const FailingStart cases[] = {
        {"settings file that is not JSON",
         [](const QTemporaryDir& folder, ScopedEnvironment& environment) {
             QFile settings(folder.filePath("merova.json"));
             ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
             // The JSON breaks off before its value. The file is closed, and so written out, when
             // the lambda ends, before the engine runs.
             settings.write("{ \"baseUrl\": ");
             environment.set("MEROVA_CONFIG", settings.fileName());
             // Values inherited from the caller's environment are taken away, so the broken file
             // alone decides the outcome.
             environment.unset("MEROVA_BASE_URL");
             environment.unset("MEROVA_CREDENTIAL_KEY");
         },
         "The settings file"},
        {"store folder that cannot be made",
         [](const QTemporaryDir& folder, ScopedEnvironment& environment) {
             // The per-user data folder is a plain file, so no store folder can be made in it.
             QFile blocker(folder.filePath("not-a-folder"));
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
             environment.set("XDG_DATA_HOME", blocker.fileName());
             environment.unset("MEROVA_CONFIG");
             // An address and a key are given so that the start gets as far as the store, the
             // failure meant here.
             environment.set("MEROVA_BASE_URL", "http://127.0.0.1:9/api/v1/");
             environment.set("MEROVA_CREDENTIAL_KEY", "TestKey0123456789abcdefghijklmno");
         },
         "The local store cannot be opened"},
    };
    for (const FailingStart& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case. The engine and the window are declared later and so go first,
        // while the environment and the folder still stand.
        QTemporaryDir folder;
        ScopedEnvironment environment;
        // The test run itself may have the variable set, which would keep the box from appearing.
        environment.unset("MEROVA_NO_ERROR_DIALOG");
        c.arrange(folder, environment);

        QWidget window;
        Engine engine(
            EngineProject::fromDataFolder(QDir(qEnvironmentVariable("MEROVA_BIN_DIR")).filePath("data"), {}),
            &window);
        QString loadError;
        ASSERT_TRUE(engine.loadApplication(&loadError)) << loadError.toStdString();
        // The spy, the closer and the capture must exist before run(), or an early failure would
        // pass them by.
        QSignalSpy failed(&engine, &Engine::applicationFailed);
        MessageBoxCloser closer;
        StderrCapture stderrCapture(folder.filePath("stderr.txt"));

        engine.run();
        MEROVA_TRY_COMPARE(failed.count(), 1, 10000);
        const QString stderrText = stderrCapture.text();

        // ASSERT, because first() below needs an element; more than one box is a failure too.
        ASSERT_EQ(closer.texts.size(), 1) << stderrText.toStdString();
        const QString message = closer.texts.first();
        EXPECT_TRUE(message.startsWith(c.expectedMessageStart)) << message.toStdString();
        EXPECT_EQ(closer.titles.first(), "Merova AI");
        // Both places must carry the same text, on stderr with the prefix and a line end right
        // after it.
        EXPECT_TRUE(stderrText.contains("merova: " + message + "\n")) << stderrText.toStdString();
    }
}

TEST(StartupError, ClosingTheMessageBoxLeavesTheExitCodeToTheHost) {
    // As in the host: a failed application ends the event loop with 1. Closing the box, the only
    // visible window, must not end it first with 0.
    QTemporaryDir folder;
    ScopedEnvironment environment;
    environment.unset("MEROVA_NO_ERROR_DIALOG");
    environment.unset("MEROVA_CONFIG");
    // A scheme the application refuses for its base URL, which makes the start fail without any
    // file being prepared.
    environment.set("MEROVA_BASE_URL", "ftp://127.0.0.1/");
    environment.set("MEROVA_CREDENTIAL_KEY", "TestKey0123456789abcdefghijklmno");

    QWidget window;
    Engine engine(
        EngineProject::fromDataFolder(QDir(qEnvironmentVariable("MEROVA_BIN_DIR")).filePath("data"), {}),
        &window);
    ASSERT_TRUE(engine.loadApplication(nullptr));
    QObject::connect(&engine, &Engine::applicationFailed, [] { QCoreApplication::exit(1); });
    MessageBoxCloser closer;
    // Queued so that it runs inside exec(): QCoreApplication::exit() has no effect while no event
    // loop is running.
    QTimer::singleShot(0, &engine, [&engine] { engine.run(); });
    // The way out if nothing ends the loop. Code 99 tells that case from the host's 1 and from the
    // 0 of a last window closed.
    QTimer::singleShot(20000, &engine, [] { QCoreApplication::exit(99); });

    EXPECT_EQ(QApplication::exec(), 1);
    EXPECT_EQ(closer.texts.size(), 1);
}

// The same failure as in the test before, but with the dialog switched off: the signal and the
// line on stderr remain, the box does not appear.
TEST(StartupError, UnattendedRunsGetNoMessageBox) {
    QTemporaryDir folder;
    ScopedEnvironment environment;
    environment.set("MEROVA_NO_ERROR_DIALOG", "1");
    environment.unset("MEROVA_CONFIG");
    environment.set("MEROVA_BASE_URL", "ftp://127.0.0.1/");
    environment.set("MEROVA_CREDENTIAL_KEY", "TestKey0123456789abcdefghijklmno");

    QWidget window;
    Engine engine(
        EngineProject::fromDataFolder(QDir(qEnvironmentVariable("MEROVA_BIN_DIR")).filePath("data"), {}),
        &window);
    ASSERT_TRUE(engine.loadApplication(nullptr));
    QSignalSpy failed(&engine, &Engine::applicationFailed);
    MessageBoxCloser closer;
    StderrCapture stderrCapture(folder.filePath("stderr.txt"));

    engine.run();
    MEROVA_TRY_COMPARE(failed.count(), 1, 10000);
    // With no box to read, stderr is where the reason is left; its beginning also shows that the
    // start failed over the address and not over something else.
    EXPECT_TRUE(stderrCapture.text().contains("merova: The base URL"));
    EXPECT_TRUE(closer.texts.isEmpty());
}

} // namespace
} // namespace merova
