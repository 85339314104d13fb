/*
 * Encrypts and decrypts text with OpenSSL under one credential key, and wraps the result in Base64
 * for storing. The overloads without a key fetch it from the application context on each call, so
 * a key set later applies at once. All paths meet in runCipher(), which turns the key text into
 * key and initialisation vector bytes, then runs init, update and final in that order. Failures
 * travel back as an empty byte array when encrypting and as an absent value elsewhere.
 */
#include "helpers/crypto_helper.h"

#include "state/app_context.h"

#include <QLoggingCategory>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcCrypto, "merova.crypto", QtWarningMsg)

constexpr int kKeyBytes = 32;
constexpr int kIvBytes = 16;
constexpr int kBlockBytes = 16;

// Lets unique_ptr release the context on every return path; EVP_CIPHER_CTX_free also clears the
// key data held inside.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
// Move-only owner of an OpenSSL cipher context.
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Without a context the key is empty, which keyMaterial() then refuses by its length.
QString credentialKeySetting() {
    const auto* context = AppContext::current();
    return context ? context->credentialKey() : QString();
}

struct KeyMaterial {
    QByteArray key;
    QByteArray iv;
};

std::optional<KeyMaterial> keyMaterial(const QString& credentialKey) {
    KeyMaterial material{credentialKey.toUtf8(), credentialKey.left(kIvBytes).toUtf8()};
    // Sizes are counted in UTF-8 bytes. With one "é" among the first 16 characters, a 31-character
    // key has 32 bytes but its vector has 17, so the second test refuses it.
    if (material.key.size() != kKeyBytes || material.iv.size() != kIvBytes) {
        qCWarning(lcCrypto) << "The credential key is not 32 one-byte characters";
        return std::nullopt;
    }
    return material;
}

// Runs the cipher over the whole input; nothing when OpenSSL reports an error (on decryption: a
// wrong length or wrong padding).
std::optional<QByteArray> runCipher(bool encrypt, const QString& credentialKey, const QByteArray& input) {
    const std::optional<KeyMaterial> material = keyMaterial(credentialKey);
    if (!material) {
        return std::nullopt;
    }
    const CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) {
        return std::nullopt;
    }
    const auto* key = reinterpret_cast<const unsigned char*>(material->key.constData());
    const auto* iv = reinterpret_cast<const unsigned char*>(material->iv.constData());
    // OpenSSL takes both pointers without a length and reads 32 and 16 bytes, hence the size
    // checks beforehand.
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so one spare block is enough: 20 bytes become 32, and 32 become
    // 48.
    QByteArray output(input.size() + kBlockBytes, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    int finalWritten = 0;
    // The update must run first, because the final step writes its block behind the bytes counted
    // in written.
    const bool ok = EVP_CipherUpdate(context.get(), out, &written,
                                     reinterpret_cast<const unsigned char*>(input.constData()),
                                     static_cast<int>(input.size())) == 1 &&
                    EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) == 1;
    if (!ok) {
        // A failed decryption may already have left readable blocks here.
        OPENSSL_cleanse(output.data(), static_cast<size_t>(output.size()));
        return std::nullopt;
    }
    output.resize(written + finalWritten);
    return output;
}

} // namespace

void CryptoHelper::setCredentialKey(const QString& credentialKey) {
    AppContext::instance().setCredentialKey(credentialKey);
}

QByteArray CryptoHelper::encryptWithAES(const QString& plaintext) {
    return encryptWithAES(plaintext, credentialKeySetting());
}

QByteArray CryptoHelper::encryptWithAES(const QString& plaintext, const QString& credentialKey) {
    QByteArray bytes = plaintext.toUtf8();
    std::optional<QByteArray> cipherText = runCipher(true, credentialKey, bytes);
    // Wipes this method's own UTF-8 copy; the caller's QString is untouched.
    OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
    return cipherText.value_or(QByteArray());
}

std::optional<QString> CryptoHelper::decryptWithAES(const QByteArray& cipherText) {
    return decryptWithAES(cipherText, credentialKeySetting());
}

std::optional<QString> CryptoHelper::decryptWithAES(const QByteArray& cipherText,
                                                    const QString& credentialKey) {
    if (cipherText.isEmpty() || cipherText.size() % kBlockBytes != 0) {
        return std::nullopt;
    }
    std::optional<QByteArray> plain = runCipher(false, credentialKey, cipherText);
    if (!plain) {
        return std::nullopt;
    }
    // The text is a separate copy, so the decrypted bytes can be wiped before returning.
    QString text = QString::fromUtf8(*plain);
    OPENSSL_cleanse(plain->data(), static_cast<size_t>(plain->size()));
    return text;
}

std::optional<QString> CryptoHelper::encryptToStoredForm(const QString& password) {
    const QByteArray cipherText = encryptWithAES(password);
    // Even an empty password encrypts to 16 bytes of padding, so an empty result means failure.
    if (cipherText.isEmpty()) {
        return std::nullopt;
    }
    return QString::fromLatin1(cipherText.toBase64());
}

std::optional<QString> CryptoHelper::decryptStoredForm(const QString& storedForm) {
    // Without the abort option Qt skips invalid characters, and damaged text would reach the
    // cipher as different bytes.
    const auto decoded =
        QByteArray::fromBase64Encoding(storedForm.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return decryptWithAES(*decoded);
}

} // namespace merova
