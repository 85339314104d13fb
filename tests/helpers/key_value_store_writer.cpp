// Saves a small store, then runs out of room in the middle of the next save: the file size limit
// makes every write beyond a few kilobytes fail, as a full disk would. Takes the store's folder.
#include "helpers/key_value_store.h"

#include <QCoreApplication>

#include <csignal>
#include <sys/resource.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    const auto store = merova::KeyValueStore::open(QString::fromLocal8Bit(argv[1]));
    if (!store) {
        return 1;
    }
    store->saveValue(QStringLiteral("UserToken"), QStringLiteral("before"));
    store->flush();

    // A write past the limit then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return 3;
    }
    store->saveValue(QStringLiteral("UserToken"), QStringLiteral("after"));
    store->saveValue(QStringLiteral("Blob"), QString(1024 * 1024, QLatin1Char('x')));
    store->flush();
    return 0;
}
