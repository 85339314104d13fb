#pragma once

#include "services/aes_cipher.h"
#include "services/app_module.h"

namespace merova {

// The cipher module (merova_cipher).
using CipherModule = AppModule<AesCipher>;

} // namespace merova
