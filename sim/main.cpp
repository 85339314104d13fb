// merova-sim: the local camera service. See --help.

#include "sim/sim_options.h"
#include "sim/sim_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

// Set by the signal handler and polled by the watcher thread in main; it also decides the exit
// code at the end.
std::atomic_bool g_stopRequested{false};

// C linkage matches what std::signal takes; both signals do the same, so the signal number goes
// unused.
extern "C" void requestStop(int) {
    g_stopRequested = true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QString error;
    const auto options = merova::sim::parseSimOptions(application.arguments().mid(1), &error);
    // Bad options exit with 2, while a failed start or failed serving exits with 1, so a calling
    // script can tell them apart.
    if (!options) {
        std::fprintf(stderr, "merova-sim: %s\n%s", qPrintable(error), qPrintable(merova::sim::simUsage()));
        return 2;
    }
    if (options->showHelp) {
        std::fputs(qPrintable(merova::sim::simUsage()), stdout);
        return 0;
    }

    QElapsedTimer startup;
    startup.start();
    const auto service = merova::sim::SimService::create(*options, &error);
    if (!service) {
        std::fprintf(stderr, "merova-sim: %s\n", qPrintable(error));
        return 1;
    }
    const auto port = service->bind(options->port);
    if (!port) {
        std::fprintf(stderr, "merova-sim: cannot listen on 127.0.0.1:%d\n", options->port);
        return 1;
    }
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    std::printf("listening on 127.0.0.1:%d\n", *port);
    // A redirected stdout is usually block-buffered; without the flush, a parent process waiting
    // for this line would not see it while the server runs.
    std::fflush(stdout);
    std::fprintf(stderr, "merova-sim: ready in %lld ms (%d segment folders made, cache %s)\n",
                 static_cast<long long>(startup.elapsed()), service->segments().generatedCount(),
                 qPrintable(options->cacheDir));

    // The handler only raises a flag; stopping the server is not safe from inside a signal handler.
    std::atomic_bool served{false};
    // Polls ten times a second, so a signal reaches stop() within about 100 ms; `served` ends the
    // loop when run() returns by itself.
    std::thread watcher([&] {
        while (!g_stopRequested && !served)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        service->stop();
    });
    const bool ok = service->run();
    // Must come before the join: without it the watcher would go on waiting for a signal and
    // join() would not return.
    served = true;
    watcher.join();
    std::fprintf(stderr, "merova-sim: stopped\n");
    // A requested stop counts as success whatever run() returned.
    return ok || g_stopRequested ? 0 : 1;
}
