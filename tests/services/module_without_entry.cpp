// A library under the remux module's file name that exports something else than its entry point.

#if defined(_WIN32)
#define MEROVA_TEST_EXPORT __declspec(dllexport)
#else
#define MEROVA_TEST_EXPORT __attribute__((visibility("default")))
#endif

extern "C" MEROVA_TEST_EXPORT int merova_remux_version() {
    return 1;
}
