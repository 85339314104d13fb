#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace merova {

// The cipher of the remembered password: AES-256-CBC with PKCS#7 padding. The key is the UTF-8 of
// the 32-character credential key setting and the initialisation vector the UTF-8 of its first 16
// characters, so the same password always gives the same cipher text and a stored password can
// only be read back with the same setting.
class CryptoHelper final {
public:
    CryptoHelper() = delete;

    // Sets the credential key used by the overloads without a key; done once at start-up.
    static void setCredentialKey(const QString& credentialKey);

    // The cipher text of the UTF-8 of the plaintext; empty when the key is not 32 bytes of UTF-8.
    static QByteArray encryptWithAES(const QString& plaintext);
    static QByteArray encryptWithAES(const QString& plaintext, const QString& credentialKey);

    // The decrypted text (malformed UTF-8 turns into replacement characters); nothing when the
    // cipher text is empty, not a whole number of blocks, or its padding is wrong (as with a text
    // made under another key).
    static std::optional<QString> decryptWithAES(const QByteArray& cipherText);
    static std::optional<QString> decryptWithAES(const QByteArray& cipherText, const QString& credentialKey);

    // The form kept in the store: the Base64 text (standard alphabet, padded) of the cipher text.
    static std::optional<QString> encryptToStoredForm(const QString& password);
    // Nothing when the text is not Base64 or does not decrypt.
    static std::optional<QString> decryptStoredForm(const QString& storedForm);
};

} // namespace merova
