#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace merova::fuzz {

// The application object the code under test expects (timers, folders); made once per process.
inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "merova-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input cut into `count` texts (UTF-8) at its first count - 1 newlines; missing ones are empty.
inline QList<QString> textsOf(const std::uint8_t* data, std::size_t size, qsizetype count) {
    QByteArray rest = bytesOf(data, size);
    QList<QString> texts;
    for (qsizetype i = 0; i + 1 < count; ++i) {
        const qsizetype cut = rest.indexOf('\n');
        texts.append(QString::fromUtf8(cut < 0 ? rest : rest.left(cut)));
        rest = cut < 0 ? QByteArray() : rest.mid(cut + 1);
    }
    texts.append(QString::fromUtf8(rest));
    return texts;
}

// A property of the code under test did not hold: libFuzzer keeps the input that shows it.
inline void require(bool holds) {
    if (!holds)
        std::abort();
}

// A folder of the process's own for the files that inputs are written to, removed when it ends.
inline QString workFolder() {
    static QTemporaryDir folder;
    require(folder.isValid());
    return folder.path();
}

} // namespace merova::fuzz
