#pragma once

// The entry point of the frame module (merova_preview), which alone links FFmpeg's decoding and
// scaling libraries. The application loads the module when a timeline preview first needs a frame
// and resolves merova_preview_decode by name; everything that crosses between the two is plain C.

#include <stddef.h>
#include <stdint.h>

#if defined(MEROVA_PREVIEW_BUILDING)
#if defined(_WIN32)
#define MEROVA_PREVIEW_EXPORT __declspec(dllexport)
#else
#define MEROVA_PREVIEW_EXPORT __attribute__((visibility("default")))
#endif
#else
#define MEROVA_PREVIEW_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// How a decode ended.
enum MerovaPreviewOutcome {
    MEROVA_PREVIEW_DONE = 0,
    // The bytes are no media container that FFmpeg reads.
    MEROVA_PREVIEW_UNREADABLE = 1,
    // The media holds no video stream, or no decoder for it.
    MEROVA_PREVIEW_NO_VIDEO = 2,
    // The video ended before a key frame decoded.
    MEROVA_PREVIEW_NO_FRAME = 3,
    // The request itself is unusable (no bytes, no room for the picture).
    MEROVA_PREVIEW_BAD_REQUEST = 4
};

struct MerovaPreviewRequest {
    // One whole media segment (MPEG-TS, or an fMP4 init section followed by its fragment).
    const uint8_t* data;
    size_t size;
    // The picture is scaled once to fit this box, keeping its display shape.
    int maxWidth;
    int maxHeight;
    // maxHeight rows of `stride` bytes, RGBA 8 bits a channel; the picture fills its top-left corner.
    uint8_t* pixels;
    int stride;
};

enum { MEROVA_PREVIEW_DETAIL_SIZE = 256 };

struct MerovaPreviewResult {
    // One of MerovaPreviewOutcome.
    int outcome;
    // The size of the scaled picture in `pixels`, for MEROVA_PREVIEW_DONE.
    int width;
    int height;
    // UTF-8, NUL-terminated: the library's own words on a failure.
    char detail[MEROVA_PREVIEW_DETAIL_SIZE];
};

// Decodes the first key frame of the segment's best video stream and scales it into the request's
// pixels. Reads memory only, no file and no network; blocks for one decode; safe to call from any
// thread, several at a time.
MEROVA_PREVIEW_EXPORT void merova_preview_decode(const struct MerovaPreviewRequest* request,
                                                 struct MerovaPreviewResult* result);

typedef void (*MerovaPreviewDecodeFunction)(const struct MerovaPreviewRequest* request,
                                            struct MerovaPreviewResult* result);

#ifdef __cplusplus
}
#endif
