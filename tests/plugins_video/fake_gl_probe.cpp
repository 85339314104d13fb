// Stands in for merova-gl-probe in the probe runner's tests. The first argument says how it behaves:
//   answer TEXT  prints TEXT and exits 0      platform  prints QT_QPA_PLATFORM and exits 0
//   empty        prints nothing and exits 0   fail      exits 1 (no OpenGL context)
//   crash        aborts                       hang      sleeps for a minute
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "answer") == 0 && argc > 2) {
        std::printf("%s\n", argv[2]);
        return 0;
    }
    if (std::strcmp(mode, "platform") == 0) {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        std::printf("%s\n", platform ? platform : "");
        return 0;
    }
    if (std::strcmp(mode, "empty") == 0)
        return 0;
    if (std::strcmp(mode, "crash") == 0)
        std::abort();
    if (std::strcmp(mode, "hang") == 0) {
        std::this_thread::sleep_for(std::chrono::minutes(1));
        return 0;
    }
    return 1;
}
