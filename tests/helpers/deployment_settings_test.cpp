/*
 * Checks how the base URL and the credential key are validated, where they are looked for and
 * which place wins. The rule tests call the validators directly; the others write JSON files into
 * a temporary folder, build an environment by hand and load from both, so that the settings of the
 * machine running them have no say. A load gives either complete settings or an error text, and
 * the tests check that text for the place at fault and for the absence of the key. The ordering
 * tests number the places from strongest to weakest and derive each place's values from its
 * number, so a loaded value shows where it came from.
 */
#include "utilities/deployment_settings.h"

#include "helpers/crypto_helper.h"
#include "utilities/app_constants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace merova {
namespace {

// The Base64 text expected for "Secret123" further down holds for this key only; changing the key
// means computing that text again.
const QString kKey = QStringLiteral("A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6");
const QString kOtherKey = QStringLiteral("Zz9Yy8Xx7Ww6Vv5Uu4Tt3Ss2Rr1Qq0Pp");
const QString kUrl = QStringLiteral("https://cloud.example.com/api/v1/");

TEST(DeploymentSettingsTest, BaseUrlRules) {
    const struct {
        const char* url;
        bool valid;
    } cases[]{
        {"https://cloud.example.com/api/v1/", true},
        {"HTTPS://cloud.example.com/api/v1/", true},
        {"https://cloud.example.com:8443/", true},
        {"http://127.0.0.1:8080/api/v1/", true},
        {"http://127.4.5.6/api/v1/", true},
        {"http://localhost:8080/api/v1/", true},
        {"http://LocalHost/api/v1/", true},
        {"http://[::1]:8080/api/v1/", true},
        {"https://127.0.0.1/api/v1/", true},
        {"http://cloud.example.com/api/v1/", false},
        {"http://10.0.0.1/api/v1/", false},
        {"http://localhost.example.com/api/v1/", false},
        {"http://128.0.0.1/api/v1/", false},
        {"ftp://cloud.example.com/api/v1/", false},
        {"https://cloud.example.com/api/v1", false},
        {"https://cloud.example.com/api/v1/?x=1", false},
        {"https://cloud.example.com/api/v1/#top", false},
        {"cloud.example.com/api/v1/", false},
        {"/api/v1/", false},
        {"https:///api/v1/", false},
        {"https://cloud example.com/api/v1/", false},
        {" https://cloud.example.com/api/v1/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const std::optional<QString> error = DeploymentSettings::baseUrlError(QString::fromUtf8(c.url));
        // The validator returns the problem, so no value means the URL is accepted.
        EXPECT_EQ(!error.has_value(), c.valid) << error.value_or(QString()).toStdString();
        if (error) {
            EXPECT_FALSE(error->isEmpty());
        }
    }
}

// A key is exactly 32 ASCII letters or digits; 31 and 33 characters both fail. The last four cases
// have the right length and fail on their final character alone. Two of them end in a letter and a
// digit outside ASCII, which a check by Unicode category would let through.
TEST(DeploymentSettingsTest, CredentialKeyRules) {
    const struct {
        QString key;
        bool valid;
    } cases[]{
        {kKey, true},
        {QStringLiteral("00000000000000000000000000000000"), true},
        {QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEF"), true},
        {kKey.left(31), false},
        {kKey + QLatin1Char('7'), false},
        {QString(), false},
        {QStringLiteral("A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p-"), false},
        {QStringLiteral("A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p "), false},
        {QStringLiteral("A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5pş"), false},
        {QStringLiteral("A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p٣"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        const std::optional<QString> error = DeploymentSettings::credentialKeyError(c.key);
        EXPECT_EQ(!error.has_value(), c.valid);
        // Even the first 8 characters of a refused key may not show in the message. The empty key
        // is left out because every text contains the empty text, so the check would fail.
        if (error && !c.key.isEmpty()) {
            EXPECT_FALSE(error->contains(c.key.left(8)));
        }
    }
}

class DeploymentSettingsLoadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // apply() changes state shared by the whole process, so it is put back here; otherwise a later
    // test would start with this test's URL and key.
    void TearDown() override {
        AppConstants::resetForTests();
        CryptoHelper::setCredentialKey(QString());
    }

    // Takes a name relative to the test's folder, creates the folders above it and replaces what
    // the file held. The file is closed on return, so the content is on disk before a load reads
    // it.
    QString writeSettings(const QString& name, const QByteArray& content) const {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(QFileInfo(path).dir().mkpath(QStringLiteral(".")));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    QByteArray settingsJson(const QString& url, const QString& key) const {
        // Both values go in with one arg() call, so a "%2" inside the URL would not be replaced in
        // turn. Nothing is escaped: a quote or backslash in a value would break the JSON.
        return QStringLiteral(R"({"baseUrl": "%1", "credentialKey": "%2"})").arg(url, key).toUtf8();
    }

    // Loads with the test's folder as the executable's; the machine's own system file stays out.
    std::optional<DeploymentSettings> load(const QProcessEnvironment& environment, QString* error) const {
        // find() takes the user's file from the given environment, and the tests here pass no HOME
        // or XDG_CONFIG_HOME, so that place stays empty too. Only the system path is fixed and has
        // to be cleared by hand.
        DeploymentSettings::Files files = DeploymentSettings::Files::find(m_dir.path(), environment);
        files.system.clear();
        return DeploymentSettings::load(files, environment, error);
    }

    static QProcessEnvironment environment(std::initializer_list<std::pair<QString, QString>> values) {
        // Starts empty and not from the process's own environment, so variables set in the shell
        // running the tests do not count.
        QProcessEnvironment env;
        for (const auto& [name, value] : values) {
            env.insert(name, value);
        }
        return env;
    }

    // GoogleTest builds a new fixture for each test, so every test gets its own empty folder,
    // deleted afterwards.
    QTemporaryDir m_dir;
};

TEST_F(DeploymentSettingsLoadTest, FileBesideTheExecutableAndApply) {
    writeSettings(DeploymentSettings::fileName, settingsJson(kUrl, kKey));
    QString error;
    const auto settings = load({}, &error);
    ASSERT_TRUE(settings) << error.toStdString();
    EXPECT_EQ(settings->baseUrl(), kUrl);
    EXPECT_EQ(settings->credentialKey(), kKey);

    // The checks below read the values from AppConstants and CryptoHelper, not from the settings
    // object, to show that apply() passed them on.
    settings->apply();
    EXPECT_EQ(AppConstants::baseUrl, kUrl);
    // The cipher now works under this key: the OpenSSL vector of "Secret123".
    EXPECT_EQ(CryptoHelper::encryptToStoredForm(QStringLiteral("Secret123")),
              QStringLiteral("3N8sl1viNvOnBIfMaV+6+Q=="));
}

// Only paths are compared; none of these files has to exist. An XDG_CONFIG_HOME that is empty or
// relative falls back to HOME/.config, and without either variable there is no user's file.
// MEROVA_CONFIG adds the named file and leaves the other places as they are.
TEST(DeploymentSettingsFilesTest, WhereTheFilesAreLookedFor) {
    const struct {
        const char* name;
        std::vector<std::pair<QString, QString>> environment;
        QString configured;
        QString user;
    } cases[]{
        {"configuration home",
         {{"XDG_CONFIG_HOME", "/xdg"}, {"HOME", "/home/u"}},
         {},
         "/xdg/merova/merova.json"},
        {"home without a configuration home",
         {{"HOME", "/home/u"}},
         {},
         "/home/u/.config/merova/merova.json"},
        {"empty configuration home",
         {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}},
         {},
         "/home/u/.config/merova/merova.json"},
        {"relative configuration home is ignored",
         {{"XDG_CONFIG_HOME", "xdg"}, {"HOME", "/home/u"}},
         {},
         "/home/u/.config/merova/merova.json"},
        {"no home at all", {}, {}, {}},
        {"named file",
         {{"MEROVA_CONFIG", "/srv/m.json"}, {"HOME", "/home/u"}},
         "/srv/m.json",
         "/home/u/.config/merova/merova.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.environment) {
            environment.insert(name, value);
        }
        const auto files = DeploymentSettings::Files::find(QStringLiteral("/usr/lib/merova"), environment);
        EXPECT_EQ(files.configured, c.configured);
        EXPECT_EQ(files.besideExecutable, QStringLiteral("/usr/lib/merova/merova.json"));
#if defined(Q_OS_WIN)
        // Windows has no user's or system's place, so the user column of the table is not used
        // there.
        EXPECT_TRUE(files.user.isEmpty());
        EXPECT_TRUE(files.system.isEmpty());
#else
        EXPECT_EQ(files.user, c.user);
        EXPECT_EQ(files.system, QStringLiteral("/etc/merova/merova.json"));
#endif
    }
}

// The five places of the settings, each with its own values, in the folder of the test: the
// environment, the file named by MEROVA_CONFIG, the file beside the executable, the user's file and
// the system's file.
class DeploymentSettingsOrderTest : public DeploymentSettingsLoadTest {
protected:
    // A place is its rank: 0 is the environment and wins over all, 4 is the system's file and
    // comes last. Loops over files start at 1.
    static constexpr int kPlaces = 5;
    static constexpr int kEnvironment = 0;

    DeploymentSettingsOrderTest() {
        // The base class has already made m_dir. These are only paths; a file and its folders
        // appear when a place is written.
        m_files.configured = m_dir.filePath(QStringLiteral("named/elsewhere.json"));
        m_files.besideExecutable = m_dir.filePath(QStringLiteral("bin/merova.json"));
        m_files.user = m_dir.filePath(QStringLiteral("config/merova/merova.json"));
        m_files.system = m_dir.filePath(QStringLiteral("etc/merova/merova.json"));
    }

    static QString urlOf(int place) {
        return QStringLiteral("http://127.0.0.1:%1/api/v1/").arg(9000 + place);
    }
    // Place 3 gives the digit 3 written 32 times, a valid key. This holds only while place numbers
    // have one digit.
    static QString keyOf(int place) { return QStringLiteral("%1").arg(place).repeated(32); }

    // The file of a place; nothing for the environment.
    QString fileOf(int place) const {
        // The order must match the numbering of the places; entry 0 is an empty path, as the
        // environment has no file.
        const QString paths[]{{}, m_files.configured, m_files.besideExecutable, m_files.user, m_files.system};
        return paths[place];
    }

    // What a message names as the place of a value.
    QString originOf(int place, const QString& variable, const char* key) const {
        // For place 2 and "baseUrl" this gives: "baseUrl" in <folder>/bin/merova.json. The
        // variable's name is used for place 0 only.
        return place == kEnvironment
                   ? QStringLiteral("the environment variable %1").arg(variable)
                   : QStringLiteral("\"%1\" in %2").arg(QString::fromLatin1(key), fileOf(place));
    }

    // Writes the values into a place; empty values are left out.
    void set(int place, const QString& url, const QString& key) {
        // Here an empty value is inserted as an empty variable, which loading treats like one that
        // is not set.
        if (place == kEnvironment) {
            m_environment.insert(DeploymentSettings::baseUrlVariable, url);
            m_environment.insert(DeploymentSettings::credentialKeyVariable, key);
            return;
        }
        // Made as an object explicitly, because a default json value is null: with both values
        // empty the file must hold "{}", not "null", to count as readable.
        nlohmann::json object = nlohmann::json::object();
        if (!url.isEmpty()) {
            object["baseUrl"] = url.toStdString();
        }
        if (!key.isEmpty()) {
            object["credentialKey"] = key.toStdString();
        }
        writeFile(place, QByteArray::fromStdString(object.dump()));
    }

    void clear() {
        // Environment and files outlive one round of a loop, so cases that need the stronger
        // places unset must start from here. Removing a file that is not there does no harm.
        m_environment = {};
        for (int place = 1; place < kPlaces; ++place) {
            QFile::remove(fileOf(place));
        }
    }

    void writeFile(int place, const QByteArray& content) {
        // writeSettings() expects a name relative to the test's folder, while fileOf() gives the
        // full path.
        writeSettings(QDir(m_dir.path()).relativeFilePath(fileOf(place)), content);
    }

    std::optional<DeploymentSettings> load(QString* error) const {
        QProcessEnvironment environment = m_environment;
        DeploymentSettings::Files files = m_files;
        // Naming a file that does not exist is an error in itself ("Cannot read"), whereas the
        // other places may be absent. A round without the named file therefore has to act as if
        // none was named.
        if (!QFileInfo::exists(files.configured)) {
            files.configured.clear(); // MEROVA_CONFIG is not set
        }
        return DeploymentSettings::load(files, environment, error);
    }

    DeploymentSettings::Files m_files;
    QProcessEnvironment m_environment;
};

TEST_F(DeploymentSettingsOrderTest, EachPlaceWinsOverThePlacesAfterIt) {
    // Each round fills the places from first to last and expects the first to win. In round 2 the
    // environment and the named file are already gone, so port 9002 and the key of twos must come
    // back, although places 3 and 4 are complete as well.
    for (int first = 0; first < kPlaces; ++first) {
        SCOPED_TRACE(first);
        for (int place = first; place < kPlaces; ++place) {
            set(place, urlOf(place), keyOf(place));
        }
        QString error;
        const auto settings = load(&error);
        ASSERT_TRUE(settings) << error.toStdString();
        EXPECT_EQ(settings->baseUrl(), urlOf(first));
        EXPECT_EQ(settings->credentialKey(), keyOf(first));

        // The same places without the first: the next one counts.
        if (first == kEnvironment) {
            m_environment = {};
        } else {
            QFile::remove(fileOf(first));
        }
    }
}

// URL and key are searched for separately: one place need not set both. The key is found at place
// 1 at once, while the search for the URL passes an empty variable, a missing field, an empty text
// and "{}" before place 4 gives port 9004.
TEST_F(DeploymentSettingsOrderTest, EachValueComesFromTheFirstPlaceThatSetsIt) {
    // The key only in the named file, the base URL only in the system's file; the places between
    // set nothing, or empty texts, which count as unset.
    set(1, {}, keyOf(1));
    // null counts as unset, like the empty text; a number in the same field would be an error.
    writeFile(2, R"({"baseUrl": "", "credentialKey": null})");
    writeFile(3, "{}");
    set(4, urlOf(4), keyOf(4));
    m_environment.insert(DeploymentSettings::baseUrlVariable, QString());
    QString error;
    const auto settings = load(&error);
    ASSERT_TRUE(settings) << error.toStdString();
    EXPECT_EQ(settings->baseUrl(), urlOf(4));
    EXPECT_EQ(settings->credentialKey(), keyOf(1));
}

// A bad value stops the load; it is not passed over in favour of a good one further down. For each
// place the weaker ones are filled with valid values, so a fallback would succeed and be noticed.
TEST_F(DeploymentSettingsOrderTest, ABadValueNamesItsPlace) {
    const QString secretKey = QStringLiteral("SecretKeyThatIsTooShort");
    const struct {
        const char* name;
        QString url;
        QString key;
        const char* messagePart;
        const char* field;
    } badValues[]{
        {"plain http to a remote host",
         QStringLiteral("http://cloud.example.com/api/v1/"),
         {},
         "https",
         "baseUrl"},
        {"short key", {}, secretKey, "32 characters", "credentialKey"},
    };
    for (int place = 0; place < kPlaces; ++place) {
        for (const auto& bad : badValues) {
            SCOPED_TRACE(testing::Message() << bad.name << " in place " << place);
            // Removes what earlier rounds left in stronger places, which would otherwise win and
            // hide the bad value.
            clear();
            for (int later = place + 1; later < kPlaces; ++later) {
                set(later, urlOf(later), keyOf(later));
            }
            set(place, bad.url.isEmpty() ? urlOf(place) : bad.url,
                bad.key.isEmpty() ? keyOf(place) : bad.key);
            // In each row exactly one of url and key is filled, and that one is the bad value; an
            // empty url means the key is at fault.
            const QString variable = bad.url.isEmpty() ? DeploymentSettings::credentialKeyVariable
                                                       : DeploymentSettings::baseUrlVariable;
            QString error;
            EXPECT_FALSE(load(&error));
            EXPECT_TRUE(error.contains(QString::fromUtf8(bad.messagePart))) << error.toStdString();
            // For the short key in place 2 the message must end: It is set by "credentialKey" in
            // <folder>/bin/merova.json. The final full stop is part of the check.
            EXPECT_TRUE(
                error.endsWith(QStringLiteral(" It is set by %1.").arg(originOf(place, variable, bad.field))))
                << error.toStdString();
            EXPECT_FALSE(error.contains(QStringLiteral("SecretKey"))) << error.toStdString();
        }
    }
}

// Files are read even when stronger places already set both values: with place 4 broken and the
// environment complete, the load still fails. Text cut off in the middle and a field of the wrong
// type are treated alike.
TEST_F(DeploymentSettingsOrderTest, AnUnreadableFileStopsEvenBelowCompleteValues) {
    for (int place = 1; place < kPlaces; ++place) {
        for (const QByteArray& content : {QByteArray("{ \"baseUrl\": "), QByteArray(R"({"baseUrl": 5})")}) {
            SCOPED_TRACE(testing::Message() << content.constData() << " in place " << place);
            for (int other = 0; other < kPlaces; ++other) {
                set(other, urlOf(other), keyOf(other));
            }
            // Has to follow the loop above, which writes valid content into every place, this one
            // included.
            writeFile(place, content);
            QString error;
            EXPECT_FALSE(load(&error));
            EXPECT_TRUE(error.contains(fileOf(place))) << error.toStdString();
        }
    }
}

TEST_F(DeploymentSettingsOrderTest, AMissingValueListsEveryPlace) {
    set(4, urlOf(4), {});
    QString error;
    EXPECT_FALSE(load(&error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No credential key is set"))) << error.toStdString();
    // Starts at 2 because the named file does not exist here, so load() drops it and the message
    // has no such path to list.
    for (int place = 2; place < kPlaces; ++place) {
        EXPECT_TRUE(error.contains(fileOf(place))) << error.toStdString();
    }
    EXPECT_TRUE(error.contains(DeploymentSettings::credentialKeyVariable)) << error.toStdString();
}

// Unlike the ordering tests, this one goes through find() and the real MEROVA_CONFIG variable. The
// file beside the executable is present for the whole table, so each row shows what overrides it.
// In the last row the key comes from the key-only file and not from that one, as the named file
// ranks higher.
TEST_F(DeploymentSettingsLoadTest, SourcesAndPrecedence) {
    const QString other = QStringLiteral("http://127.0.0.1:9000/api/v1/");
    writeSettings(DeploymentSettings::fileName, settingsJson(kUrl, kKey));
    const QString configured =
        writeSettings(QStringLiteral("elsewhere.json"), settingsJson(other, kOtherKey));
    const QString keyOnly =
        writeSettings(QStringLiteral("key-only.json"),
                      QStringLiteral(R"({"credentialKey": "%1"})").arg(kOtherKey).toUtf8());
    const struct {
        const char* name;
        QProcessEnvironment environment;
        QString url;
        QString key;
    } cases[]{
        {"file beside the executable", {}, kUrl, kKey},
        {"named file instead", environment({{DeploymentSettings::configVariable, configured}}), other,
         kOtherKey},
        {"environment over the file",
         environment({{DeploymentSettings::baseUrlVariable, other},
                      {DeploymentSettings::credentialKeyVariable, kOtherKey}}),
         other, kOtherKey},
        {"environment over one value", environment({{DeploymentSettings::baseUrlVariable, other}}), other,
         kKey},
        {"empty variables do not count",
         environment({{DeploymentSettings::baseUrlVariable, QString()},
                      {DeploymentSettings::credentialKeyVariable, QString()}}),
         kUrl, kKey},
        {"named file completed by the environment",
         environment(
             {{DeploymentSettings::configVariable, keyOnly}, {DeploymentSettings::baseUrlVariable, other}}),
         other, kOtherKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto settings = load(c.environment, &error);
        ASSERT_TRUE(settings) << error.toStdString();
        EXPECT_EQ(settings->baseUrl(), c.url);
        EXPECT_EQ(settings->credentialKey(), c.key);
    }

    // Without any file, the environment alone is enough.
    QFile::remove(m_dir.filePath(DeploymentSettings::fileName));
    QString error;
    // No file is left in the test's folder, so both values can come only from the variables.
    const auto fromEnvironment = load(environment({{DeploymentSettings::baseUrlVariable, kUrl},
                                                   {DeploymentSettings::credentialKeyVariable, kKey}}),
                                      &error);
    ASSERT_TRUE(fromEnvironment) << error.toStdString();
    EXPECT_EQ(fromEnvironment->baseUrl(), kUrl);
}

TEST_F(DeploymentSettingsLoadTest, ProblemsStopWithAClearMessage) {
    // 23 characters, so it fails on length. With nine "!" added it has 32, passes the length rule
    // and fails on its characters, which is why that row expects "letters" in the message.
    const QString secretKey = QStringLiteral("SecretKeyThatIsTooShort");
    const struct {
        const char* name;
        std::optional<QByteArray> file; // the file beside the executable; nothing: none
        QProcessEnvironment environment;
        const char* messagePart;
    } cases[]{
        {"nothing at all", std::nullopt, {}, "No base URL"},
        {"no key", R"({"baseUrl": "https://cloud.example.com/api/v1/"})", {}, "No credential key"},
        {"not JSON", "baseUrl=https://x/", {}, "not a JSON object"},
        {"JSON array", "[]", {}, "not a JSON object"},
        {"value not a text", R"({"baseUrl": 5, "credentialKey": "x"})", {}, "\"baseUrl\""},
        {"named file missing", std::nullopt,
         environment({{DeploymentSettings::configVariable, QStringLiteral("/nonexistent/merova.json")}}),
         "Cannot read"},
        {"http to a remote host",
         settingsJson(QStringLiteral("http://cloud.example.com/api/v1/"), kKey),
         {},
         "https"},
        {"no final slash",
         settingsJson(QStringLiteral("https://cloud.example.com/api/v1"), kKey),
         {},
         "\"/\""},
        {"short key", settingsJson(kUrl, secretKey), {}, "32 characters"},
        {"bad key from the environment", settingsJson(kUrl, kKey),
         environment({{DeploymentSettings::credentialKeyVariable, secretKey + QStringLiteral("!!!!!!!!!")}}),
         "letters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows without a file write nothing, so the file of the row before has to go first.
        QFile::remove(m_dir.filePath(DeploymentSettings::fileName));
        if (c.file) {
            writeSettings(DeploymentSettings::fileName, *c.file);
        }
        QString error;
        EXPECT_FALSE(load(c.environment, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.messagePart))) << error.toStdString();
        // Checked for every row, so no message may quote the key, whether it came from the file or
        // from the environment.
        EXPECT_FALSE(error.contains(QStringLiteral("SecretKey"))) << error.toStdString();
    }
}

} // namespace
} // namespace merova
