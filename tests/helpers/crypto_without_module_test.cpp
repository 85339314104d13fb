// The remembered password's cipher when its module is not where the application looks for it.
#include "helpers/crypto_helper.h"
#include "services/cipher_module.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace merova {
namespace {

// 32 letters and digits, the length and alphabet a credential key must have, so the key itself is
// no reason to fail.
const QString kKey = QStringLiteral("A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6");

TEST(CryptoWithoutModuleTest, NothingIsEncryptedOrReadAndTheReasonNamesTheModule) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // Set before the first cipher call, so that the module is looked for in a folder without it.
    CipherModule::setSharedFolder(empty.path());
    CryptoHelper::setCredentialKey(kKey);

    EXPECT_TRUE(CryptoHelper::encryptWithAES(QStringLiteral("Secret123"), kKey).isEmpty());
    EXPECT_EQ(CryptoHelper::encryptToStoredForm(QStringLiteral("Secret123")), std::nullopt);
    // This is the stored form of "Secret123" under this very key, so only the absent module can
    // make it unreadable.
    EXPECT_EQ(CryptoHelper::decryptStoredForm(QStringLiteral("3N8sl1viNvOnBIfMaV+6+Q==")), std::nullopt);
    EXPECT_TRUE(CipherModule::shared().load().failure.contains(QStringLiteral("merova_cipher")))
        << CipherModule::shared().load().failure.toStdString();
}

} // namespace
} // namespace merova
