// A child process that writes a store in the given folder, in one of two ways:
//   <folder>                 saves a small store, then runs out of room in the middle of the next
//                            save: the file size limit makes every write beyond a few kilobytes
//                            fail, as a full disk would.
//   <folder> saves-forever   saves a large store again and again until it is killed, counting up
//                            "Counter" from the value it finds and printing each value once saved.
//                            Unnamed files are refused, as on file systems without O_TMPFILE, so
//                            every save writes under a named temporary beside the file.
#include "helpers/key_value_store.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>

namespace {

int runOutOfRoom(merova::KeyValueStore& store) {
    store.saveValue(QStringLiteral("UserToken"), QStringLiteral("before"));
    store.flush();

    // A write past the limit then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return 3;
    }
    store.saveValue(QStringLiteral("UserToken"), QStringLiteral("after"));
    store.saveValue(QStringLiteral("Blob"), QString(1024 * 1024, QLatin1Char('x')));
    store.flush();
    return 0;
}

// Makes open() and openat() with O_TMPFILE fail with EOPNOTSUPP for this process.
bool refuseUnnamedFiles() {
    constexpr auto flagsOf = [](int argument) {
        return static_cast<__u32>(offsetof(seccomp_data, args) + argument * sizeof(__u64));
    };
    // On little-endian machines the low half of the flags argument, where O_TMPFILE lies, comes first.
    sock_filter rules[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flagsOf(2)),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(rules)), rules};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

[[noreturn]] void saveForever(merova::KeyValueStore& store) {
    // Large enough that a kill most likely lands in the middle of writing.
    store.saveValue(QStringLiteral("Blob"), QString(300 * 1024, QLatin1Char('x')));
    for (int counter = store.getValue(QStringLiteral("Counter")).value_or(QString()).toInt() + 1;;
         ++counter) {
        store.saveValue(QStringLiteral("Counter"), QString::number(counter));
        store.flush();
        std::printf("%d\n", counter);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool savesForever = argc == 3 && qstrcmp(argv[2], "saves-forever") == 0;
    if (argc != 2 && !savesForever) {
        return 2;
    }
    const auto store = merova::KeyValueStore::open(QString::fromLocal8Bit(argv[1]));
    if (!store) {
        return 1;
    }
    if (savesForever) {
        if (!refuseUnnamedFiles()) {
            return 4;
        }
        saveForever(*store);
    }
    return runOutOfRoom(*store);
}
