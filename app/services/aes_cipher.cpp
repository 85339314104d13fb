#include "services/aes_cipher.h"

namespace merova {

std::optional<QByteArray> AesCipher::run(bool encrypt, const QByteArray& key, const QByteArray& iv,
                                         const QByteArray& input) const {
    if (key.size() != kKeyBytes || iv.size() != kIvBytes)
        return std::nullopt;
    QByteArray output(input.size() + kBlockBytes, Qt::Uninitialized);
    const int64_t written =
        m_entryPoint(encrypt ? 1 : 0, reinterpret_cast<const unsigned char*>(key.constData()),
                     reinterpret_cast<const unsigned char*>(iv.constData()),
                     reinterpret_cast<const unsigned char*>(input.constData()), input.size(),
                     reinterpret_cast<unsigned char*>(output.data()));
    if (written < 0)
        return std::nullopt;
    output.resize(static_cast<qsizetype>(written));
    return output;
}

} // namespace merova
