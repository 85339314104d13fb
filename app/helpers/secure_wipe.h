#pragma once

#include <QByteArray>

namespace merova {

// Overwrites the bytes with zeros in a way the compiler may not leave out, for copies of secrets
// about to be dropped.
inline void secureWipe(QByteArray& bytes) {
    volatile char* data = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        data[i] = 0;
}

} // namespace merova
