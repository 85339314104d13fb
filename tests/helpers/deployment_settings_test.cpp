/*
 * Checks how DeploymentSettings judges a base URL and a credential key, gathers both from a JSON
 * file and environment variables, and applies them. The rule tests call static functions alone;
 * the load tests write files into a temporary folder and pass an environment built by hand, so
 * variables of the machine cannot change a result. apply() alters state of the whole process,
 * which the fixture puts back after each test.
 */
#include "utilities/deployment_settings.h"

#include "helpers/crypto_helper.h"
#include "utilities/app_constants.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace merova {
namespace {

const QString kKey = QStringLiteral("A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6");
const QString kOtherKey = QStringLiteral("Zz9Yy8Xx7Ww6Vv5Uu4Tt3Ss2Rr1Qq0Pp");
const QString kUrl = QStringLiteral("https://cloud.example.com/api/v1/");

TEST(DeploymentSettingsTest, BaseUrlRules) {
    // A valid URL is absolute, has a host, ends in "/" and carries no query or fragment. Plain
    // http passes only for loopback: localhost in any letter case, the IPv6 loopback or a first
    // number of 127, so 128 fails. The whole host name counts, which is why localhost.example.com
    // is refused though it begins like a loopback name.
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
        EXPECT_EQ(!error.has_value(), c.valid) << error.value_or(QString()).toStdString();
        if (error) {
            EXPECT_FALSE(error->isEmpty());
        }
    }
}

TEST(DeploymentSettingsTest, CredentialKeyRules) {
    // The key must be exactly 32 ASCII letters and digits. The last two keys have 32 characters,
    // but end in a Turkish letter and an Arabic-Indic digit, which QChar::isLetterOrNumber() would
    // accept.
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
        // The message must not quote the key, of which eight characters are enough to notice. An
        // empty key is left out because every string contains the empty string.
        if (error && !c.key.isEmpty()) {
            EXPECT_FALSE(error->contains(c.key.left(8)));
        }
    }
}

// Gives each test a temporary folder of its own, passed to load() in place of the executable's
// folder.
class DeploymentSettingsLoadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override {
        AppConstants::resetForTests();
        CryptoHelper::setCredentialKey(QString());
    }

    // Replaces a file of the same name. The QFile closes on return, so the content is written out
    // before load() reads it. EXPECT is used because ASSERT would need a function returning void.
    QString writeSettings(const QString& name, const QByteArray& content) const {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    QByteArray settingsJson(const QString& url, const QString& key) const {
        // The two-argument arg() fills both markers in one pass, so a percent sign in the URL is
        // not taken for a marker. Nothing is escaped: a quote or backslash in either value would
        // break the JSON.
        return QStringLiteral(R"({"baseUrl": "%1", "credentialKey": "%2"})").arg(url, key).toUtf8();
    }

    std::optional<DeploymentSettings> load(const QProcessEnvironment& environment, QString* error) const {
        return DeploymentSettings::load(m_dir.path(), error, environment);
    }

    static QProcessEnvironment environment(std::initializer_list<std::pair<QString, QString>> values) {
        // Starts empty; the variables of the process are not copied in.
        QProcessEnvironment env;
        for (const auto& [name, value] : values) {
            env.insert(name, value);
        }
        return env;
    }

    QTemporaryDir m_dir;
};

TEST_F(DeploymentSettingsLoadTest, FileBesideTheExecutableAndApply) {
    writeSettings(DeploymentSettings::fileName, settingsJson(kUrl, kKey));
    QString error;
    const auto settings = load({}, &error);
    ASSERT_TRUE(settings) << error.toStdString();
    EXPECT_EQ(settings->baseUrl(), kUrl);
    EXPECT_EQ(settings->credentialKey(), kKey);

    settings->apply();
    EXPECT_EQ(AppConstants::baseUrl, kUrl);
    // The cipher now works under this key: the OpenSSL vector of "Secret123".
    EXPECT_EQ(CryptoHelper::encryptToStoredForm(QStringLiteral("Secret123")),
              QStringLiteral("3N8sl1viNvOnBIfMaV+6+Q=="));
}

TEST_F(DeploymentSettingsLoadTest, SourcesAndPrecedence) {
    // http is accepted here only because the host is loopback; load() applies the URL rules too.
    const QString other = QStringLiteral("http://127.0.0.1:9000/api/v1/");
    writeSettings(DeploymentSettings::fileName, settingsJson(kUrl, kKey));
    const QString configured =
        writeSettings(QStringLiteral("elsewhere.json"), settingsJson(other, kOtherKey));
    // Lacks a base URL, so it is usable only where another source supplies one, as in the last
    // case.
    const QString keyOnly =
        writeSettings(QStringLiteral("key-only.json"),
                      QStringLiteral(R"({"credentialKey": "%1"})").arg(kOtherKey).toUtf8());
    // Each variable replaces just its own value, the file giving the rest: with only the URL
    // variable set, the URL is other and the key stays kKey. configVariable names a file to read
    // in place of the one in the folder.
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
    const auto fromEnvironment = load(environment({{DeploymentSettings::baseUrlVariable, kUrl},
                                                   {DeploymentSettings::credentialKeyVariable, kKey}}),
                                      &error);
    ASSERT_TRUE(fromEnvironment) << error.toStdString();
    EXPECT_EQ(fromEnvironment->baseUrl(), kUrl);
}

TEST_F(DeploymentSettingsLoadTest, ProblemsStopWithAClearMessage) {
    // 23 characters, too short for a key. With the nine exclamation marks added below it has 32,
    // so that row passes the length rule and fails on the characters. Its start, "SecretKey", is
    // what the loop looks for in each message.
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
        // Rows share one folder, so the file of the row before has to go; otherwise a row without
        // a file would read it. The result is ignored, as there may be none to remove.
        QFile::remove(m_dir.filePath(DeploymentSettings::fileName));
        if (c.file) {
            writeSettings(DeploymentSettings::fileName, *c.file);
        }
        QString error;
        EXPECT_FALSE(load(c.environment, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.messagePart))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("SecretKey"))) << error.toStdString();
    }
}

} // namespace
} // namespace merova
