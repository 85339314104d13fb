/*
 * Encrypts or decrypts one whole buffer with AES-256-CBC through OpenSSL, behind a C entry point
 * that checks the arguments first and wipes the output if the cipher run fails.
 */
#include "cipher/merova_cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

int64_t runCipher(int encrypt, const unsigned char* key, const unsigned char* iv, const unsigned char* input,
                  int inputSize, unsigned char* output) {
    const CipherContext context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1)
        return -1;
    int written = 0;
    int finalWritten = 0;
    // Final appends after Update's bytes: with OpenSSL's default padding, encrypting 16 bytes
    // yields 16 from each, 32 in total.
    if (EVP_CipherUpdate(context.get(), output, &written, input, inputSize) != 1 ||
        EVP_CipherFinal_ex(context.get(), output + written, &finalWritten) != 1)
        return -1;
    return static_cast<int64_t>(written) + finalWritten;
}

} // namespace

extern "C" MEROVA_CIPHER_EXPORT int64_t merova_cipher_aes_256_cbc(int encrypt, const unsigned char* key,
                                                                  const unsigned char* iv,
                                                                  const unsigned char* input,
                                                                  int64_t inputSize, unsigned char* output) {
    // The upper bound keeps the size plus one padding block within the int that EVP counts in.
    // Null input passes only with size zero.
    if (!key || !iv || !output || inputSize < 0 || inputSize > INT_MAX - MEROVA_CIPHER_BLOCK_SIZE ||
        (inputSize > 0 && !input))
        return -1;
    const int64_t written = runCipher(encrypt, key, iv, input, static_cast<int>(inputSize), output);
    // Update may have written plaintext before Final rejects the padding. The wipe spans inputSize
    // plus one block, so output needs that room even when decrypting.
    if (written < 0)
        OPENSSL_cleanse(output, static_cast<size_t>(inputSize + MEROVA_CIPHER_BLOCK_SIZE));
    return written;
}
