// The remembered password's decoder: the stored Base64 text and the cipher text under it.
#include "fuzz_support.h"

#include "helpers/crypto_helper.h"
#include "state/app_context.h"

#include <memory>

namespace {
const QString kKey = QStringLiteral("FuzzCredentialKey0123456789abcde");
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    merova::fuzz::ensureApplication();
    // The key the stored form is read with lives in the application context.
    static const auto context = std::make_unique<merova::AppContext>();
    merova::CryptoHelper::setCredentialKey(kKey);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace merova;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    // Whatever is stored decodes to a text or to nothing, and the same way each time.
    const auto stored = CryptoHelper::decryptStoredForm(QString::fromUtf8(bytes));
    fuzz::require(stored == CryptoHelper::decryptStoredForm(QString::fromUtf8(bytes)));
    const auto plain = CryptoHelper::decryptWithAES(bytes, kKey);
    fuzz::require(!plain || (!bytes.isEmpty() && bytes.size() % 16 == 0));
    // A text that decrypted from valid UTF-8 encrypts back to the same bytes (the IV is fixed).
    if (plain && !plain->contains(QChar::ReplacementCharacter) && !plain->startsWith(QChar(0xFEFF)))
        fuzz::require(CryptoHelper::encryptWithAES(*plain, kKey) == bytes);
    // Any text read as a password is kept and read back unchanged.
    const QString password = QString::fromUtf8(bytes);
    const auto form = CryptoHelper::encryptToStoredForm(password);
    fuzz::require(form && CryptoHelper::decryptStoredForm(*form) == password);
    return 0;
}
