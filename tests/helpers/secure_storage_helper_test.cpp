/*
 * Runs the static SecureStorageHelper through the life of its store: used unopened, opened,
 * written, closed, reopened and moved to another folder. The helper keeps one store for the whole
 * process, and AppContext closes it, so an open store outlives the test that opened it. The first
 * test expects no store yet, and therefore has to run before those that open one. Values are
 * checked both through the helper and in the file on disk.
 */
#include "helpers/secure_storage_helper.h"
#include "state/app_context.h"

#include "helpers/key_value_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace merova {
namespace {

class SecureStorageHelperTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Reads the file itself instead of asking the helper, so it sees what was really written. A
    // file that can't be opened gives a null value, and malformed text gives a discarded one
    // because exceptions are turned off; neither equals an expected object.
    nlohmann::json fileContent() const {
        QFile file(QDir(m_dir.path()).filePath(KeyValueStore::fileName));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray bytes = file.readAll();
        return nlohmann::json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    }

    QTemporaryDir m_dir;
};

TEST_F(SecureStorageHelperTest, UseBeforeOpeningIsHarmless) {
    EXPECT_FALSE(SecureStorageHelper::isInitialized());
    EXPECT_EQ(SecureStorageHelper::store(), nullptr);
    SecureStorageHelper::saveValue(StoreKeys::userToken, QStringLiteral("t"));
    SecureStorageHelper::deleteValue(StoreKeys::userToken);
    SecureStorageHelper::flush();
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::userToken), std::nullopt);
}

TEST_F(SecureStorageHelperTest, KeepsValuesAcrossReopening) {
    ASSERT_TRUE(SecureStorageHelper::initialize(m_dir.path()));
    ASSERT_TRUE(SecureStorageHelper::isInitialized());
    SecureStorageHelper::saveValue(StoreKeys::userToken, QStringLiteral("token"));
    SecureStorageHelper::saveValue(StoreKeys::rememberMe, QStringLiteral("1"));
    // A null value is not a deletion: the key stays in the file as null, although getValue()
    // answers nullopt for both.
    SecureStorageHelper::saveValue(StoreKeys::userProfilePhotoUrl, std::nullopt);
    SecureStorageHelper::saveValue(StoreKeys::selectedLanguageCode, QStringLiteral("tr"));
    SecureStorageHelper::deleteValue(StoreKeys::selectedLanguageCode);
    // Removing an absent key is silent.
    SecureStorageHelper::deleteValue(StoreKeys::userTokenExp);
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::userToken), QStringLiteral("token"));

    SecureStorageHelper::flush();
    // Parsed objects are compared, so key order and spacing don't matter, but an extra key such as
    // the deleted language code would fail.
    EXPECT_EQ(fileContent(), nlohmann::json::parse(R"({"UserToken": "token", "RememberMe": "1",
                                                       "UserProfilePhotoUrl": null})"));

    SecureStorageHelper::saveValue(StoreKeys::userId, QStringLiteral("42"));
    // Closing writes the pending change.
    AppContext::instance().closeStore();
    EXPECT_FALSE(SecureStorageHelper::isInitialized());

    ASSERT_TRUE(SecureStorageHelper::initialize(m_dir.path()));
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::userToken), QStringLiteral("token"));
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::userId), QStringLiteral("42"));
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::userProfilePhotoUrl), std::nullopt);
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::selectedLanguageCode), std::nullopt);
}

TEST_F(SecureStorageHelperTest, OpeningAgainSwitchesToTheNewFolder) {
    // This subfolder doesn't exist yet, so opening the store there has to create it.
    const QString first = QDir(m_dir.path()).filePath(QStringLiteral("first"));
    ASSERT_TRUE(SecureStorageHelper::initialize(first));
    SecureStorageHelper::saveValue(StoreKeys::userEmail, QStringLiteral("a@b.c"));
    ASSERT_TRUE(SecureStorageHelper::initialize(m_dir.path()));
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::userEmail), std::nullopt);
    // The first store saved its change when it was closed.
    ASSERT_TRUE(SecureStorageHelper::initialize(first));
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::userEmail), QStringLiteral("a@b.c"));
}

TEST_F(SecureStorageHelperTest, DefaultFolderIsThePerUserDataFolder) {
    // Test mode has to be on before either path is worked out; otherwise the test would open, and
    // then remove, the user's real data folder.
    QStandardPaths::setTestModeEnabled(true);
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    ASSERT_TRUE(SecureStorageHelper::initialize());
    const QString storeFile = SecureStorageHelper::store()->filePath();
    // The path was copied above because the store is gone after this. Closing comes before the
    // removal, so that a pending write can't follow it.
    AppContext::instance().closeStore();
    QDir(expected).removeRecursively();
    QStandardPaths::setTestModeEnabled(false);
    EXPECT_EQ(QFileInfo(storeFile).absolutePath(), QFileInfo(expected).absoluteFilePath());
}

} // namespace
} // namespace merova
