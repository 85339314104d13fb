/*
 * Drives a JSON-backed key/value store through opening, saving, holding, flushing and reopening,
 * then checks both the values it returns and the files it leaves on disk. The files are parsed
 * directly, without going through the store, so a wrong file cannot be masked by a matching wrong
 * read. Saves made on the event loop are observed with a QSignalSpy on the saved signal, so the
 * tests need a running QCoreApplication and must attach the spy before the turn that saves. The
 * tests that cut a save short run a separate writer program, because a file size limit or a kill
 * would otherwise hit the test process itself.
 */
#include "helpers/key_value_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <vector>

namespace merova {
namespace {

using Values = std::map<QString, std::optional<QString>>;

// GoogleTest builds a new fixture for each test, so no files carry over. Stores are locals of the
// test body and are destroyed before m_dir, so a save made on closing still finds its folder.
class KeyValueStoreTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs without a
    // usable temporary folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // A subfolder that does not exist at first: either writeFile makes it, or open has to, which
    // is how tests that write nothing beforehand cover its creation.
    QString folder() const { return m_dir.filePath(QStringLiteral("store")); }
    QString mainPath() const { return QDir(folder()).filePath(KeyValueStore::fileName); }
    QString backupPath() const { return QDir(folder()).filePath(KeyValueStore::backupFileName); }

    // A failing ASSERT here leaves only this helper; the calling test is marked as failed but
    // carries on.
    void writeFile(const QString& path, const QByteArray& content) const {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }

    // Gives nothing for a file that is missing, unreadable or malformed, so comparing with
    // std::nullopt means "no sound JSON here". A file holding the JSON word null still gives a
    // value.
    static std::optional<nlohmann::json> readJson(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        const QByteArray bytes = file.readAll();
        // With exceptions turned off, a parse error comes back as a discarded value. Empty input
        // ends up there too.
        auto parsed = nlohmann::json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
        if (parsed.is_discarded()) {
            return std::nullopt;
        }
        return parsed;
    }

    // The files in the store's folder other than the store and its backup.
    QStringList leftovers() const {
        // Hidden entries are listed as well, so a temporary whose name starts with a dot would
        // also be noticed. A folder that does not exist gives an empty list.
        QStringList names = QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(KeyValueStore::fileName);
        names.removeAll(KeyValueStore::backupFileName);
        return names;
    }

    // Checks the listed keys only, so an extra key goes unnoticed. A key stored as null and a key
    // that is absent both read as std::nullopt; telling them apart takes a look at the file with
    // readJson.
    static void expectValues(const KeyValueStore& store, const Values& expected) {
        for (const auto& [key, value] : expected) {
            EXPECT_EQ(store.getValue(key), value) << key.toStdString();
        }
    }

    QTemporaryDir m_dir;
};

TEST_F(KeyValueStoreTest, ValuesSurviveReopening) {
    {
        const auto store = KeyValueStore::open(folder());
        ASSERT_TRUE(store);
        store->saveValue(QStringLiteral("UserToken"), QStringLiteral("eyJ.token"));
        store->saveValue(QStringLiteral("UserFirstName"), QStringLiteral("Çağrı Şükrü İğde"));
        store->saveValue(QStringLiteral("UserProfilePhotoUrl"), std::nullopt);
        store->saveValue(QStringLiteral("UserId"), QStringLiteral("first"));
        store->saveValue(QStringLiteral("UserId"), QStringLiteral("second"));
        store->saveValue(QStringLiteral("UserEmail"), QStringLiteral("a@b.c"));
        store->deleteValue(QStringLiteral("UserEmail"));
        // This key was never set, so deleting it must neither fail nor leave a trace in the file.
        store->deleteValue(QStringLiteral("UserTokenExp"));
        // Closing saves what is pending, without a turn of the event loop.
    }
    const auto json = readJson(mainPath());
    ASSERT_TRUE(json);
    // The photo URL saved without a value stays as null, while the deleted UserEmail is gone.
    // After reopening, both read as std::nullopt.
    EXPECT_EQ(*json, nlohmann::json::parse(R"({"UserToken": "eyJ.token", "UserFirstName": "Çağrı Şükrü İğde",
                                                "UserProfilePhotoUrl": null, "UserId": "second"})"));
    EXPECT_EQ(readJson(backupPath()), json);

    const auto reopened = KeyValueStore::open(folder());
    ASSERT_TRUE(reopened);
    expectValues(*reopened, {{QStringLiteral("UserToken"), QStringLiteral("eyJ.token")},
                             {QStringLiteral("UserFirstName"), QStringLiteral("Çağrı Şükrü İğde")},
                             {QStringLiteral("UserProfilePhotoUrl"), std::nullopt},
                             {QStringLiteral("UserId"), QStringLiteral("second")},
                             {QStringLiteral("UserEmail"), std::nullopt}});
}

// For both files an empty QByteArray differs from nothing: it creates a file of zero bytes, while
// nothing creates no file.
struct OpenCase {
    const char* name;
    std::optional<QByteArray> main;   // nothing: no file
    std::optional<QByteArray> backup; // nothing: no file
    Values expected;
    // Parsed before it is compared, so spacing and key order do not matter.
    const char* expectedFile; // what both files hold after opening
};

// The backup counts only when the main file is damaged. An empty main file is taken as an empty
// store, so the row with a full backup beside it still expects "{}" in both files.
TEST_F(KeyValueStoreTest, OpeningRestoresFromBackupOrStartsEmpty) {
    // Must outlive the cases: several rows keep a bare pointer to its bytes as expectedFile.
    const QByteArray backup = R"({"UserToken": "from-backup", "RememberMe": "1"})";
    const Values fromBackup{{QStringLiteral("UserToken"), QStringLiteral("from-backup")},
                            {QStringLiteral("RememberMe"), QStringLiteral("1")}};
    const Values empty{{QStringLiteral("UserToken"), std::nullopt},
                       {QStringLiteral("RememberMe"), std::nullopt}};
    // In every row at least one file is missing or differs from the expected content, so each
    // opening has something to save. A row with two matching files would time out in the wait
    // below. The last row shows that values which are not text read as absent yet stay in the
    // file: "B" gives nothing but is still 5 on disk.
    const std::vector<OpenCase> cases{
        {"no files", std::nullopt, std::nullopt, empty, "{}"},
        {"empty main file", QByteArray(), backup, empty, "{}"},
        {"sound main file wins over the backup",
         R"({"UserToken": "main"})",
         backup,
         {{QStringLiteral("UserToken"), QStringLiteral("main")},
          {QStringLiteral("RememberMe"), std::nullopt}},
         R"({"UserToken": "main"})"},
        {"garbage main", "not json at all", backup, fromBackup, backup.constData()},
        {"main torn in the middle", R"({"UserToken": "fr)", backup, fromBackup, backup.constData()},
        {"main is an array", R"(["UserToken"])", backup, fromBackup, backup.constData()},
        {"main is a text", R"("UserToken")", backup, fromBackup, backup.constData()},
        {"main with invalid UTF-8", "{\"UserToken\": \"\xff\xfe\"}", backup, fromBackup, backup.constData()},
        {"garbage main, no backup", "{{{", std::nullopt, empty, "{}"},
        {"garbage main, empty backup", "{{{", QByteArray(), empty, "{}"},
        {"garbage main and backup", "{{{", "]]]", empty, "{}"},
        {"garbage main, backup an array", "{{{", "[]", empty, "{}"},
        {"null and non-text values read as absent",
         R"({"A": null, "B": 5, "C": "x", "D": {"e": "f"}})",
         std::nullopt,
         {{QStringLiteral("A"), std::nullopt},
          {QStringLiteral("B"), std::nullopt},
          {QStringLiteral("C"), QStringLiteral("x")},
          {QStringLiteral("D"), std::nullopt}},
         R"({"A": null, "B": 5, "C": "x", "D": {"e": "f"}})"},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the files of the previous case, whose store was already closed at the end of its
        // loop pass.
        QDir(folder()).removeRecursively();
        if (c.main) {
            writeFile(mainPath(), *c.main);
        }
        if (c.backup) {
            writeFile(backupPath(), *c.backup);
        }
        const auto store = KeyValueStore::open(folder());
        ASSERT_TRUE(store);
        expectValues(*store, c.expected);
        // Attaching the spy after open works because the save is expected on a later turn of the
        // event loop, not inside open.
        QSignalSpy saves(store.get(), &KeyValueStore::saved);
        ASSERT_TRUE(saves.wait(5000));
        const auto expectedFile = nlohmann::json::parse(c.expectedFile);
        EXPECT_EQ(readJson(mainPath()), expectedFile);
        EXPECT_EQ(readJson(backupPath()), expectedFile);
    }
}

TEST_F(KeyValueStoreTest, OpeningFilesInOrderWritesNothing) {
    const QByteArray content = R"({"UserToken": "t"})";
    writeFile(mainPath(), content);
    writeFile(backupPath(), content);
    // Owner-only permissions are set first, so that opening finds nothing to tighten either.
    const auto ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(mainPath(), ownerFile));
    ASSERT_TRUE(QFile::setPermissions(backupPath(), ownerFile));
    // The spy below is attached after open and would miss a write made inside it; the unchanged
    // timestamp covers that.
    const QDateTime written = QFileInfo(mainPath()).lastModified();

    const auto store = KeyValueStore::open(folder());
    ASSERT_TRUE(store);
    QSignalSpy saves(store.get(), &KeyValueStore::saved);
    // Both ways to save get their chance: flush for anything pending, then a turn of the event
    // loop for anything queued.
    store->flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(saves.count(), 0);
    EXPECT_EQ(QFileInfo(mainPath()).lastModified(), written);
}

TEST_F(KeyValueStoreTest, HeldSavesWaitUntilReleasedOrFlushed) {
    const auto store = KeyValueStore::open(folder());
    ASSERT_TRUE(store);
    // Opening a new folder already leaves a save due, so the hold has to come before any turn of
    // the event loop.
    store->holdSaves();
    QSignalSpy saves(store.get(), &KeyValueStore::saved);
    store->saveValue(QStringLiteral("Language"), QStringLiteral("tr"));
    // A save that was due would have run on any of these turns.
    QTimer turns;
    // A timer with interval 0 fires whenever the loop turns. It also keeps WaitForMoreEvents below
    // from blocking forever when nothing else is due.
    turns.setInterval(0);
    int turnCount = 0;
    QObject::connect(&turns, &QTimer::timeout, [&] { ++turnCount; });
    turns.start();
    while (turnCount < 10) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    EXPECT_EQ(saves.count(), 0);
    EXPECT_EQ(readJson(mainPath()), std::nullopt);

    store->releaseSaves();
    ASSERT_TRUE(saves.wait(5000));
    EXPECT_EQ(readJson(mainPath()), nlohmann::json::parse(R"({"Language": "tr"})"));

    // flush is expected to save despite the hold, and before it returns: the count goes from 1 to
    // 2 without a wait.
    store->holdSaves();
    store->saveValue(QStringLiteral("Language"), QStringLiteral("en"));
    store->flush();
    EXPECT_EQ(saves.count(), 2);
    EXPECT_EQ(readJson(backupPath()), nlohmann::json::parse(R"({"Language": "en"})"));
}

TEST_F(KeyValueStoreTest, OpeningRemovesTheTemporariesOfCutShortSavesOnly) {
    writeFile(mainPath(), R"({"UserToken": "kept"})");
    // A name is removed only when it is the store's or the backup's file name, a dot and exactly
    // six letters. "AbCdEf" fits; "bak" is too short, "ABCDEFG" too long, and "ABC.DE" has six
    // characters but one is a dot.
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        {"merova_store.json.AbCdEf", true},        {"merova_store.json.QWERTY", true},
        {"merova_store.backup.json.xYzUvW", true}, {"merova_store.json.bak", false},
        {"merova_store.json.ABCDEFG", false},      {"merova_store.json.ABC.DE", false},
        {"merova_store.json.AbCdEf.txt", false},   {"merova_store.jsonAbCdEf", false},
        {"old_merova_store.json.AbCdEf", false},   {"other.json.ABC123", false},
        {"merova_store.backup.json~", false},
    };
    for (const auto& file : files) {
        writeFile(QDir(folder()).filePath(QString::fromLatin1(file.name)), QByteArray(1024, 'x'));
    }

    const auto store = KeyValueStore::open(folder());
    ASSERT_TRUE(store);
    // The cleanup must leave the store itself alone.
    EXPECT_EQ(store->getValue(QStringLiteral("UserToken")), QStringLiteral("kept"));
    for (const auto& file : files) {
        EXPECT_EQ(QFile::exists(QDir(folder()).filePath(QString::fromLatin1(file.name))), !file.removed)
            << file.name;
    }
}

TEST_F(KeyValueStoreTest, ChangesOfOneTurnAreSavedTogetherAndInOrder) {
    const auto store = KeyValueStore::open(folder());
    ASSERT_TRUE(store);
    QSignalSpy saves(store.get(), &KeyValueStore::saved);

    // Traced in order: A becomes 1, B becomes 2, A becomes 3, B goes away and C is null, which
    // leaves {"A": "3", "C": null}. Applied in another order, A could end as 1 or B could remain.
    store->saveValue(QStringLiteral("A"), QStringLiteral("1"));
    store->saveValue(QStringLiteral("B"), QStringLiteral("2"));
    store->saveValue(QStringLiteral("A"), QStringLiteral("3"));
    store->deleteValue(QStringLiteral("B"));
    store->saveValue(QStringLiteral("C"), std::nullopt);
    // Reads see the changes at once; the file follows on a later turn.
    EXPECT_EQ(store->getValue(QStringLiteral("A")), QStringLiteral("3"));
    EXPECT_EQ(store->getValue(QStringLiteral("B")), std::nullopt);
    EXPECT_EQ(saves.count(), 0);
    EXPECT_EQ(readJson(mainPath()), std::nullopt);

    ASSERT_TRUE(saves.wait(5000));
    // Further turns give a second queued save the chance to show up; the count must still be 1,
    // with the save due from opening merged in.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(saves.count(), 1);
    // The signal's first argument tells whether the save succeeded.
    EXPECT_TRUE(saves.at(0).at(0).toBool());
    EXPECT_EQ(readJson(mainPath()), nlohmann::json::parse(R"({"A": "3", "C": null})"));

    store->saveValue(QStringLiteral("A"), QStringLiteral("4"));
    ASSERT_TRUE(saves.wait(5000));
    EXPECT_EQ(saves.count(), 2);
    EXPECT_EQ(readJson(mainPath()), nlohmann::json::parse(R"({"A": "4", "C": null})"));
    EXPECT_EQ(readJson(backupPath()), readJson(mainPath()));

    // Removing a key that is not there changes nothing and saves nothing.
    store->deleteValue(QStringLiteral("UserTokenExp"));
    // flush with nothing pending must not emit saved, so the count stays at 2.
    store->flush();
    EXPECT_EQ(saves.count(), 2);
}

TEST_F(KeyValueStoreTest, FlushSavesPendingChangesOnce) {
    const auto store = KeyValueStore::open(folder());
    ASSERT_TRUE(store);
    QSignalSpy saves(store.get(), &KeyValueStore::saved);
    store->saveValue(QStringLiteral("A"), QStringLiteral("1"));
    store->flush();
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(readJson(mainPath()), nlohmann::json::parse(R"({"A": "1"})"));
    // The save queued by saveValue must not run again after flush has done its work.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(saves.count(), 1);
}

#ifdef Q_OS_UNIX
TEST_F(KeyValueStoreTest, FilesAndFolderAreOwnerOnly) {
    // Files left readable by others, for example by an older version, are tightened on opening.
    writeFile(mainPath(), R"({"UserToken": "t"})");
    writeFile(backupPath(), R"({"UserToken": "t"})");
    const auto everyone = QFileDevice::Permissions(0x7777);
    ASSERT_TRUE(QFile::setPermissions(folder(), everyone));
    ASSERT_TRUE(QFile::setPermissions(mainPath(), everyone));
    ASSERT_TRUE(QFile::setPermissions(backupPath(), everyone));

    const auto store = KeyValueStore::open(folder());
    ASSERT_TRUE(store);
    // Saving after the opening checks that the files are still owner-only once they have been
    // written anew.
    store->saveValue(QStringLiteral("UserPassword"), QStringLiteral("c2VjcmV0"));
    store->flush();

    // Qt reports the rights of the current user apart from those of the owner. The test made the
    // files itself, so both sets are expected.
    const auto ownerFile =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    EXPECT_EQ(QFileInfo(mainPath()).permissions(), ownerFile);
    EXPECT_EQ(QFileInfo(backupPath()).permissions(), ownerFile);
    // A folder also needs the execute right, without which its files cannot be reached.
    EXPECT_EQ(QFileInfo(folder()).permissions(), ownerFile | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}
#endif

namespace {
// Kept at namespace scope because qInstallMessageHandler takes a plain function pointer, which
// cannot carry state of its own.
QStringList g_messages;
void collectMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_messages << message;
}
} // namespace

TEST_F(KeyValueStoreTest, WriteFailuresStayInsideAndNeverLogValues) {
    // A folder where the main file belongs makes every write of it fail, even for root.
    writeFile(backupPath(), R"({"UserToken": "secret-token"})");
    ASSERT_TRUE(QDir().mkpath(mainPath()));
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectMessage);

    const auto store = KeyValueStore::open(folder());
    ASSERT_TRUE(store);
    QSignalSpy saves(store.get(), &KeyValueStore::saved);
    store->saveValue(QStringLiteral("UserPassword"), QStringLiteral("secret-password"));
    store->flush();
    qInstallMessageHandler(previous);

    // One save is reported, and as failed, although the backup was written: success requires the
    // main file as well.
    ASSERT_EQ(saves.count(), 1);
    EXPECT_FALSE(saves.at(0).at(0).toBool());
    // This value came from the backup, since the main file could not be read. The new password is
    // kept in memory despite the failed write.
    EXPECT_EQ(store->getValue(QStringLiteral("UserToken")), QStringLiteral("secret-token"));
    EXPECT_EQ(store->getValue(QStringLiteral("UserPassword")), QStringLiteral("secret-password"));
    // The backup is still written.
    EXPECT_EQ(readJson(backupPath()),
              nlohmann::json::parse(R"({"UserToken": "secret-token", "UserPassword": "secret-password"})"));
    // Without any message the loop below would pass without checking anything.
    EXPECT_FALSE(g_messages.isEmpty());
    for (const QString& message : std::as_const(g_messages)) {
        // Both stored values contain "secret", so a single search covers them.
        EXPECT_FALSE(message.contains(QStringLiteral("secret"))) << message.toStdString();
    }
}

TEST_F(KeyValueStoreTest, OpenFailsWhenTheFolderCannotBeMade) {
    // A plain file stands where a parent folder is needed, so the store's folder cannot be created
    // below it.
    const QString blocker = m_dir.filePath(QStringLiteral("plain-file"));
    writeFile(blocker, "x");
    EXPECT_FALSE(KeyValueStore::open(QDir(blocker).filePath(QStringLiteral("store"))));
}

#ifdef Q_OS_UNIX
TEST_F(KeyValueStoreTest, SaveThatCannotFinishLeavesThePreviousFiles) {
    // The writer saves {"UserToken": "before"}, then fails in the middle of writing a large save.
    QProcess writer;
    // With the folder as its only argument the writer limits files to 4096 bytes before saving a
    // text of 1 MiB.
    writer.start(QStringLiteral(MEROVA_STORE_WRITER), {folder()});
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(writer.exitStatus(), QProcess::NormalExit);
    // The writer returns 0 whether or not its last save succeeded. Other codes mean its setup
    // failed, so the proof lies in the files checked below.
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();

    // Straight from the disk, before any restoring.
    const auto before = nlohmann::json::parse(R"({"UserToken": "before"})");
    EXPECT_EQ(readJson(mainPath()), before);
    EXPECT_EQ(readJson(backupPath()), before);
    const auto store = KeyValueStore::open(folder());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getValue(QStringLiteral("UserToken")), QStringLiteral("before"));
    // No half-written file is left beside the store.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList({KeyValueStore::backupFileName, KeyValueStore::fileName}));
}

namespace {

// The last number the writer printed; 0 before the first.
int lastReportedCounter(const QByteArray& output) {
    // For "1\n2\n" trimming drops the last line break and the last piece is 2. Empty output still
    // splits into one empty piece, so back() is valid and toInt gives 0.
    const QList<QByteArray> lines = output.trimmed().split('\n');
    return lines.back().toInt();
}

// Appends what it reads to output, so the caller keeps these lines for finding the last counter.
// Once it returns true, the writer has opened the store and completed at least one save.
bool waitForFirstReport(QProcess& writer, QByteArray& output) {
    const QDeadlineTimer deadline(30000);
    while (!output.contains('\n')) {
        // waitForReadyRead also fails when the process ends, so a writer that could not start its
        // work does not cost the full 30 seconds.
        if (deadline.hasExpired() || !writer.waitForReadyRead(int(deadline.remainingTime()))) {
            return false;
        }
        output += writer.readAllStandardOutput();
    }
    return true;
}

} // namespace

TEST_F(KeyValueStoreTest, SavesKilledMidwayLeaveNoTemporaryOnceReopened) {
    // Kills a writer that saves without end, several times and at least once while a save of it has a
    // temporary beside the store.
    constexpr int kMinimumKills = 4;
    constexpr int kMaximumKills = 20;
    int lastReported = 0;
    bool killedMidSave = false;
    // killedMidSave describes the latest kill only, so the loop ends on a round that left a
    // temporary. If the second kill leaves one but the fourth does not, a fifth round follows.
    for (int kills = 0; kills < kMaximumKills && (kills < kMinimumKills || !killedMidSave); ++kills) {
        QProcess writer;
        writer.start(QStringLiteral(MEROVA_STORE_WRITER), {folder(), QStringLiteral("saves-forever")});
        QByteArray output;
        ASSERT_TRUE(waitForFirstReport(writer, output)) << writer.readAllStandardError().toStdString();
        const QDeadlineTimer deadline(10000);
        // Polls without sleeping because a temporary exists only while a save is running. When the
        // deadline passes, the writer is killed anyway and the round counts as a miss.
        while (leftovers().isEmpty() && !deadline.hasExpired()) {
            QThread::yieldCurrentThread();
        }
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(30000));
        // Collects the numbers printed between the first report and the kill; without them
        // lastReported would be too low for the upper bound below.
        output += writer.readAllStandardOutput();
        lastReported = lastReportedCounter(output);
        killedMidSave = !leftovers().isEmpty();
    }
    ASSERT_TRUE(killedMidSave) << "no kill landed in the middle of a save";

    const auto store = KeyValueStore::open(folder());
    ASSERT_TRUE(store);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QStringLiteral(", ")).toStdString();
    // The last save the writer reported, or the one after it when the kill came between its commit
    // and the report.
    const int counter = store->getValue(QStringLiteral("Counter")).value_or(QString()).toInt();
    // With 7 as the last number reported, a kill before the next commit leaves 7 and one just
    // after it leaves 8. Each writer counts on from the value it finds, so the final round's
    // number is enough.
    EXPECT_GE(counter, lastReported);
    EXPECT_LE(counter, lastReported + 1);
    // The writer sets the blob before its first counted save, so a full length shows that a
    // complete save was read.
    EXPECT_EQ(store->getValue(QStringLiteral("Blob")).value_or(QString()).size(), 300 * 1024);
}
#endif

} // namespace
} // namespace merova
