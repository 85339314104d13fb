#pragma once

// The entry point of the MP4 remux module (merova_remux), which alone links FFmpeg's libraries. The
// application loads the module when a playlist is first saved and resolves merova_remux_hls by name;
// everything that crosses between the two is plain C.

#include <stdint.h>

#if defined(MEROVA_REMUX_BUILDING)
#if defined(_WIN32)
#define MEROVA_REMUX_EXPORT __declspec(dllexport)
#else
#define MEROVA_REMUX_EXPORT __attribute__((visibility("default")))
#endif
#else
#define MEROVA_REMUX_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// How a remux ended.
enum MerovaRemuxOutcome {
    MEROVA_REMUX_DONE = 0,
    MEROVA_REMUX_HTTP_STATUS = 1,
    MEROVA_REMUX_CONNECTION_DROPPED = 2,
    MEROVA_REMUX_STALLED = 3,
    MEROVA_REMUX_DISK = 4,
    MEROVA_REMUX_NETWORK = 5,
    MEROVA_REMUX_CANCELLED = 6
};

// The figures of a remux under way; mediaTotalMs is 0 while unknown.
struct MerovaRemuxProgress {
    int64_t bytesWritten;
    int64_t mediaDoneMs;
    int64_t mediaTotalMs;
};

struct MerovaRemuxRequest {
    // UTF-8; the URL fully encoded.
    const char* playlistUrl;
    const char* targetPath;
    int64_t stallTimeoutMs;
    // Handed back to both callbacks, which are called on the remuxing thread.
    void* context;
    // Non-zero ends the remux as cancelled.
    int (*cancelled)(void* context);
    void (*progressed)(void* context, const struct MerovaRemuxProgress* progress);
};

enum { MEROVA_REMUX_DETAIL_SIZE = 512 };

struct MerovaRemuxResult {
    // One of MerovaRemuxOutcome.
    int outcome;
    // The server's status for MEROVA_REMUX_HTTP_STATUS, 0 when only its class is known (in detail).
    int httpStatus;
    // UTF-8, NUL-terminated: the library's or the system's own words on the failure.
    char detail[MEROVA_REMUX_DETAIL_SIZE];
};

// Reads the HLS playlist with every segment it names and writes its audio and video, unchanged, into
// one MP4 file through a QSaveFile: the file appears under the target name only when the whole
// playlist was read. Blocks until done, cancelled or stalled (no byte for the stall timeout).
MEROVA_REMUX_EXPORT void merova_remux_hls(const struct MerovaRemuxRequest* request,
                                          struct MerovaRemuxResult* result);

typedef void (*MerovaRemuxHlsFunction)(const struct MerovaRemuxRequest* request,
                                       struct MerovaRemuxResult* result);

#ifdef __cplusplus
}
#endif
