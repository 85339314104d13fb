/*
 * Checks the AES calls of CryptoHelper against fixed OpenSSL results, then the Base64 stored form,
 * refused cipher texts and unusable keys. Calls that pass no key work with the one set by
 * setCredentialKey(). That key outlives a test, so each test that relies on it sets it first and
 * none depends on the order they run in.
 */
#include "helpers/crypto_helper.h"

#include <gtest/gtest.h>

#include <vector>

namespace merova {
namespace {

const QString kKey = QStringLiteral("A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6");
const QString kOtherKey = QStringLiteral("Zz9Yy8Xx7Ww6Vv5Uu4Tt3Ss2Rr1Qq0Pp");

struct Vector {
    QString plaintext;
    QString key;
    const char* base64;
};

// Computed independently with OpenSSL's command line, with K the hex of the key's 32 bytes and IV the
// hex of its first 16:
//   printf '%s' "$PLAINTEXT" | openssl enc -aes-256-cbc -K "$K" -iv "$IV" -base64 -A
const std::vector<Vector> kVectors{
    {QString(), kKey, "eKD0EChPVyL09G/ldEy2sw=="},
    {QStringLiteral("Secret123"), kKey, "3N5ku3dhApRhSFeJjM+0+N=="},
    {QStringLiteral("abcdefghijklmnop"), kKey, "DSQ6H5HQAMD/uOX1WI8HJu4gz4q+r12tUz4mR6ykGhQ="},
    {QStringLiteral("Şifre-ğüıöçİ"), kKey, "9EC5vmG803r8oGLN/xLgwile15oFcr1NBNemW/l2fEE="},
    {QStringLiteral("Secret123"), kOtherKey, "4Fihvv6Qxrx42MwVEuaxnk=="},
};

TEST(CryptoHelperTest, MatchesOpenSslAndRoundTrips) {
    // Padding always adds 1 to 16 bytes: the empty text gives one block, the 9 bytes of
    // "Secret123" also one (7 of padding), and the 19 UTF-8 bytes of the Turkish text two.
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.plaintext.toStdString());
        const QByteArray cipherText = CryptoHelper::encryptWithAES(v.plaintext, v.key);
        EXPECT_EQ(cipherText.toBase64(), QByteArray(v.base64));
        // Decrypts the fixed vector, not cipherText, so an error made alike in both directions
        // cannot cancel itself out.
        EXPECT_EQ(CryptoHelper::decryptWithAES(QByteArray::fromBase64(v.base64), v.key), v.plaintext);
    }
}

TEST(CryptoHelperTest, StoredFormUsesTheConfiguredKey) {
    CryptoHelper::setCredentialKey(kKey);
    const QString password = QStringLiteral("abcdefghijklmnop");
    const std::optional<QString> stored = CryptoHelper::encryptToStoredForm(password);
    ASSERT_TRUE(stored);
    // A full block of padding follows 16 bytes: 32 bytes, 44 Base64 characters. A fixed IV gives the
    // same text every time.
    EXPECT_EQ(stored->size(), 44);
    EXPECT_EQ(*stored, QStringLiteral("DSQ6H5HQAMD/uOX1WI8HJu4gz4q+r12tUz4mR6ykGhQ="));
    EXPECT_EQ(CryptoHelper::encryptToStoredForm(password), stored);
    EXPECT_EQ(CryptoHelper::decryptStoredForm(*stored), password);
    EXPECT_EQ(CryptoHelper::encryptWithAES(password).size(), 32);

    const QString turkish = QStringLiteral("Ğüşiöç ıİ 1234");
    EXPECT_EQ(CryptoHelper::decryptStoredForm(CryptoHelper::encryptToStoredForm(turkish).value_or(QString())),
              turkish);
}

TEST(CryptoHelperTest, RejectsCipherTextsItCannotRead) {
    CryptoHelper::setCredentialKey(kKey);
    // One block of 16 bytes, so the cases below get 15 and 17.
    const QByteArray valid = QByteArray::fromBase64("3N5ku3dhApRhSFeJjM+0+N==");
    // CBC has no integrity check of its own: a wrong key shows through bad padding, which random
    // bytes pass about once in 256. The other-key case holds for this pair of keys, not for any
    // pair.
    const struct {
        const char* name;
        QByteArray cipherText;
    } cases[]{
        {"empty", QByteArray()},
        {"one byte short of a block", valid.left(15)},
        {"one byte over a block", valid + 'x'},
        // "abcdefghijklmno\0" encrypted without padding: the last byte is no valid padding.
        {"bad padding", QByteArray::fromBase64("Ho6D4hu37iLkJqdpIyl5Ag==")},
        {"made under another key", QByteArray::fromBase64("4Fihvv6Qxrx42MwVEuaxnk==")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CryptoHelper::decryptWithAES(c.cipherText), std::nullopt);
        EXPECT_EQ(CryptoHelper::decryptStoredForm(QString::fromLatin1(c.cipherText.toBase64())),
                  std::nullopt);
    }
    // Decoding must be strict: Qt's default skips characters outside the alphabet, which would let
    // a stray newline through.
    for (const char* notBase64 : {"not base64!", "3N5ku3dhApRhSFeJjM+0+N==\n", "3N8s-1vi_vOnBIfMaV+6+Q=="}) {
        SCOPED_TRACE(notBase64);
        EXPECT_EQ(CryptoHelper::decryptStoredForm(QString::fromLatin1(notBase64)), std::nullopt);
    }
    // Ğ is not in Latin-1, so this text cannot go through fromLatin1() above.
    EXPECT_EQ(CryptoHelper::decryptStoredForm(QStringLiteral("3N8sl1viNvOnBIfMaV+6+Ğ==")), std::nullopt);
}

TEST(CryptoHelperTest, MalformedUtf8DecodesWithReplacementCharacters) {
    // The bytes FF FE 61 62, encrypted with the command above.
    EXPECT_EQ(CryptoHelper::decryptWithAES(QByteArray::fromBase64("d/FyviMli+fiJNwDkuZE1g=="), kKey),
              QStringLiteral("\uFFFD\uFFFDab"));
}

TEST(CryptoHelperTest, UnusableKeysGiveNothing) {
    const QByteArray cipherText = QByteArray::fromBase64("3N5ku3dhApRhSFeJjM+0+N==");
    // A key needs 32 characters and 32 UTF-8 bytes. Sixteen Ğ make 32 bytes but 16 characters; Ğ
    // plus 31 letters and digits makes 32 characters but 33 bytes.
    for (const QString& key : {QString(), kKey.left(31), kKey + QLatin1Char('x'),
                               QStringLiteral("ĞĞĞĞĞĞĞĞĞĞĞĞĞĞĞĞ"), QStringLiteral("Ğ") + kKey.mid(1)}) {
        SCOPED_TRACE(key.toStdString());
        // An empty result can only mean failure, since even an empty text encrypts to 16 bytes.
        EXPECT_TRUE(CryptoHelper::encryptWithAES(QStringLiteral("Secret123"), key).isEmpty());
        EXPECT_EQ(CryptoHelper::decryptWithAES(cipherText, key), std::nullopt);
    }
    CryptoHelper::setCredentialKey(QString());
    EXPECT_EQ(CryptoHelper::encryptToStoredForm(QStringLiteral("Secret123")), std::nullopt);
}

} // namespace
} // namespace merova
