#pragma once

// The entry point of the cipher module (merova_cipher), which alone links OpenSSL's libcrypto. The
// application loads the module when a password is first stored or read and resolves
// merova_cipher_aes_256_cbc by name; everything that crosses between the two is plain C.

#include <stdint.h>

#if defined(MEROVA_CIPHER_BUILDING)
#if defined(_WIN32)
#define MEROVA_CIPHER_EXPORT __declspec(dllexport)
#else
#define MEROVA_CIPHER_EXPORT __attribute__((visibility("default")))
#endif
#else
#define MEROVA_CIPHER_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum { MEROVA_CIPHER_KEY_SIZE = 32, MEROVA_CIPHER_IV_SIZE = 16, MEROVA_CIPHER_BLOCK_SIZE = 16 };

// AES-256-CBC with PKCS#7 padding over the input: encrypts when `encrypt` is non-zero, decrypts
// otherwise. The key holds MEROVA_CIPHER_KEY_SIZE bytes and the IV MEROVA_CIPHER_IV_SIZE; the output
// room must hold inputSize + MEROVA_CIPHER_BLOCK_SIZE bytes. Answers the bytes written, or -1 when
// the cipher fails (on decryption: a length that is no whole number of blocks, or wrong padding);
// on failure the output room is wiped.
typedef int64_t (*MerovaCipherAesCbcFunction)(int encrypt, const unsigned char* key, const unsigned char* iv,
                                              const unsigned char* input, int64_t inputSize,
                                              unsigned char* output);

MEROVA_CIPHER_EXPORT int64_t merova_cipher_aes_256_cbc(int encrypt, const unsigned char* key,
                                                       const unsigned char* iv, const unsigned char* input,
                                                       int64_t inputSize, unsigned char* output);

#ifdef __cplusplus
}
#endif
