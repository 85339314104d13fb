#include "helpers/crypto_helper.h"

#include "helpers/secure_wipe.h"
#include "services/cipher_module.h"
#include "state/app_context.h"

#include <QLoggingCategory>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcCrypto, "merova.crypto", QtWarningMsg)

QString credentialKeySetting() {
    const auto* context = AppContext::current();
    return context ? context->credentialKey() : QString();
}

struct KeyMaterial {
    QByteArray key;
    QByteArray iv;
};

std::optional<KeyMaterial> keyMaterial(const QString& credentialKey) {
    KeyMaterial material{credentialKey.toUtf8(), credentialKey.left(AesCipher::kIvBytes).toUtf8()};
    if (material.key.size() != AesCipher::kKeyBytes || material.iv.size() != AesCipher::kIvBytes) {
        qCWarning(lcCrypto) << "The credential key is not 32 one-byte characters";
        return std::nullopt;
    }
    return material;
}

// Runs the cipher over the whole input; nothing when the cipher module cannot be loaded or reports
// an error (on decryption: a wrong length or wrong padding).
std::optional<QByteArray> runCipher(bool encrypt, const QString& credentialKey, const QByteArray& input) {
    const std::optional<KeyMaterial> material = keyMaterial(credentialKey);
    if (!material) {
        return std::nullopt;
    }
    const CipherModule::Loaded& module = CipherModule::shared().load();
    if (!module.service) {
        qCWarning(lcCrypto) << "The cipher module could not be loaded:" << module.failure;
        return std::nullopt;
    }
    return module.service->run(encrypt, material->key, material->iv, input);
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
    secureWipe(bytes);
    return cipherText.value_or(QByteArray());
}

std::optional<QString> CryptoHelper::decryptWithAES(const QByteArray& cipherText) {
    return decryptWithAES(cipherText, credentialKeySetting());
}

std::optional<QString> CryptoHelper::decryptWithAES(const QByteArray& cipherText,
                                                    const QString& credentialKey) {
    if (cipherText.isEmpty() || cipherText.size() % AesCipher::kBlockBytes != 0) {
        return std::nullopt;
    }
    std::optional<QByteArray> plain = runCipher(false, credentialKey, cipherText);
    if (!plain) {
        return std::nullopt;
    }
    QString text = QString::fromUtf8(*plain);
    secureWipe(*plain);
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
