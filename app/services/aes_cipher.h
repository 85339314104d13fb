#pragma once

#include "cipher/merova_cipher.h"

#include <QByteArray>

#include <optional>

namespace merova {

// The cipher module's entry point behind a C++ call. Holds no module: whoever made it keeps the
// module loaded while it is used.
class AesCipher final {
public:
    static constexpr char kModuleName[] = "merova_cipher";
    static constexpr char kEntryPoint[] = "merova_cipher_aes_256_cbc";
    using EntryFunction = MerovaCipherAesCbcFunction;
    static constexpr int kKeyBytes = MEROVA_CIPHER_KEY_SIZE;
    static constexpr int kIvBytes = MEROVA_CIPHER_IV_SIZE;
    static constexpr int kBlockBytes = MEROVA_CIPHER_BLOCK_SIZE;

    explicit AesCipher(MerovaCipherAesCbcFunction entryPoint) : m_entryPoint(entryPoint) {}

    // AES-256-CBC with PKCS#7 padding; nothing when the key or IV has the wrong size or the cipher
    // fails (on decryption: a wrong length or wrong padding).
    std::optional<QByteArray> run(bool encrypt, const QByteArray& key, const QByteArray& iv,
                                  const QByteArray& input) const;

private:
    MerovaCipherAesCbcFunction m_entryPoint;
};

} // namespace merova
