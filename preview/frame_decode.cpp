/*
 * Turns one media segment held in memory into a single RGBA picture in the caller's buffer. The
 * exported function clears the result and passes on to decode, which runs the steps in order:
 * check the request, open the container over the bytes, pick the video stream, open its decoder,
 * take the first frame, scale it. The working state lives in decode's locals, released in reverse
 * order of declaration, which the FFmpeg objects rely on because the container reads through the
 * I/O context and that reads the memory cursor. A step that fails writes its outcome and text into
 * the result, and the caller just returns.
 */
#include "preview/merova_preview.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace merova::preview {
namespace {

constexpr int kIoBufferSize = 32 * 1024;

// The segment in memory, read through FFmpeg's I/O callbacks.
struct MemoryInput {
    // Borrowed from the request, so the caller's bytes must stay in place for the whole decode.
    const uint8_t* data = nullptr;
    int64_t size = 0;
    // Stays between 0 and size: a read advances it by no more than what is left, and a seek
    // outside that range is refused.
    int64_t position = 0;
};

int readMemory(void* opaque, uint8_t* buffer, int wanted) {
    auto& input = *static_cast<MemoryInput*>(opaque);
    const int64_t left = input.size - input.position;
    // FFmpeg's read callback reports the end with AVERROR_EOF, not with a count of 0.
    if (left <= 0)
        return AVERROR_EOF;
    // The minimum is taken in 64 bits and only then narrowed, so a large segment cannot overflow
    // the int. With 10000 bytes left and 32768 wanted, 10000 are copied and the next call reports
    // the end.
    const int count = static_cast<int>(std::min<int64_t>(left, wanted));
    std::memcpy(buffer, input.data + input.position, static_cast<size_t>(count));
    input.position += count;
    return count;
}

int64_t seekMemory(void* opaque, int64_t offset, int whence) {
    auto& input = *static_cast<MemoryInput*>(opaque);
    // A question about the size, not a move: the position stays as it is.
    if (whence & AVSEEK_SIZE)
        return input.size;
    int64_t target = offset;
    // AVSEEK_FORCE may be or-ed into whence and would match no case, so it is masked out first.
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        target += input.position;
        break;
    case SEEK_END:
        target += input.size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // A target equal to size is allowed; the next read there reports the end. A refused seek
    // leaves the position unchanged.
    if (target < 0 || target > input.size)
        return AVERROR(EINVAL);
    input.position = target;
    return target;
}

// avio_context_free does not free the buffer, so that goes first. It is taken from the context
// because FFmpeg may have replaced the one allocated in openInput.
struct IoDeleter {
    void operator()(AVIOContext* io) const {
        if (io)
            av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct InputDeleter {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScalerDeleter {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

using Io = std::unique_ptr<AVIOContext, IoDeleter>;
using Input = std::unique_ptr<AVFormatContext, InputDeleter>;
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Scaler = std::unique_ptr<SwsContext, ScalerDeleter>;

// Code 0 means there is no FFmpeg error to explain, and the detail is then the bare text;
// otherwise the library's message follows after a colon. snprintf cuts a long text to fit and
// keeps the terminator.
void fail(MerovaPreviewResult& result, MerovaPreviewOutcome outcome, const char* what, int code = 0) {
    result.outcome = outcome;
    char reason[AV_ERROR_MAX_STRING_SIZE] = "";
    if (code != 0)
        av_strerror(code, reason, sizeof reason);
    std::snprintf(result.detail, sizeof result.detail, "%s%s%s", what, code != 0 ? ": " : "", reason);
}

// The container over the memory, with its streams known; null when FFmpeg cannot read it.
Input openInput(MemoryInput& memory, Io& io, MerovaPreviewResult& result) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    io.reset(avio_alloc_context(buffer, kIoBufferSize, 0, &memory, &readMemory, nullptr, &seekMemory));
    if (!io) {
        // No context took over the buffer, so it is still ours to free.
        av_free(buffer);
        fail(result, MEROVA_PREVIEW_UNREADABLE, "no memory for the input");
        return nullptr;
    }
    AVFormatContext* context = avformat_alloc_context();
    if (!context) {
        fail(result, MEROVA_PREVIEW_UNREADABLE, "no memory for the input");
        return nullptr;
    }
    context->pb = io.get();
    // Makes avformat_close_input leave pb alone; the Io owner frees it, and it would otherwise be
    // released twice.
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (const int code = avformat_open_input(&context, nullptr, nullptr, nullptr); code < 0) {
        // avformat_open_input frees the context on failure.
        fail(result, MEROVA_PREVIEW_UNREADABLE, "not a readable segment", code);
        return nullptr;
    }
    // Owned only from here on: the open call takes the raw pointer by address and has already
    // freed it if it failed.
    Input input(context);
    if (const int code = avformat_find_stream_info(input.get(), nullptr); code < 0) {
        fail(result, MEROVA_PREVIEW_UNREADABLE, "no stream found", code);
        return nullptr;
    }
    return input;
}

// A decoder of the stream that hands out key frames only, on the calling thread.
Codec openDecoder(const AVStream& stream, MerovaPreviewResult& result) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    // An unknown codec leaves the decoder empty, so the check below covers that case and a failed
    // allocation alike.
    Codec decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0) {
        fail(result, MEROVA_PREVIEW_NO_VIDEO, "no decoder for the video");
        return nullptr;
    }
    // One frame is wanted: no decoding threads to start, and nothing but key frames decoded.
    decoder->thread_count = 1;
    decoder->skip_frame = AVDISCARD_NONKEY;
    // The thread count is read when the codec opens, so it has to be set before this call.
    if (const int code = avcodec_open2(decoder.get(), codec, nullptr); code < 0) {
        fail(result, MEROVA_PREVIEW_NO_VIDEO, "the decoder does not open", code);
        return nullptr;
    }
    return decoder;
}

// Feeds the stream's packets until the decoder gives its first frame; null at the end without one.
Frame firstFrame(AVFormatContext& input, int streamIndex, AVCodecContext& decoder) {
    Packet packet(av_packet_alloc());
    Frame frame(av_frame_alloc());
    if (!packet || !frame)
        return nullptr;
    bool flushed = false;
    while (!flushed) {
        if (av_read_frame(&input, packet.get()) < 0) {
            // A null packet starts draining: a frame the decoder still holds back comes out in the
            // one receive that follows. Any read error, not only the end of the data, leads here.
            avcodec_send_packet(&decoder, nullptr);
            flushed = true;
        } else {
            // Noted before the unref, which resets the packet's fields, the stream index included.
            const bool ours = packet->stream_index == streamIndex;
            if (ours)
                avcodec_send_packet(&decoder, packet.get());
            av_packet_unref(packet.get());
            if (!ours)
                continue;
        }
        // Failure here usually means that the decoder wants more input, so the loop feeds the next
        // packet.
        if (avcodec_receive_frame(&decoder, frame.get()) == 0)
            return frame;
    }
    return nullptr;
}

// The size that fits the box with the picture's display shape, at least 1 x 1.
void fitInto(const AVFrame& frame, const MerovaPreviewRequest& request, int& width, int& height) {
    double shape = static_cast<double>(frame.width) / frame.height;
    // An unset ratio has a numerator of 0 and counts as square pixels. A 720 x 576 frame with
    // 16:15 pixels has the shape 1.25 * 16 / 15 = 1.333.
    if (frame.sample_aspect_ratio.num > 0 && frame.sample_aspect_ratio.den > 0)
        shape *= av_q2d(frame.sample_aspect_ratio);
    width = request.maxWidth;
    height = static_cast<int>(std::lround(width / shape));
    // The full width was tried first; if that is too tall, the height decides. For 1920 x 1080 in
    // a 320 x 100 box, 320 x 180 does not fit, so the result is 178 x 100.
    if (height > request.maxHeight) {
        height = request.maxHeight;
        width = static_cast<int>(std::lround(height * shape));
    }
    // Rounding can reach 0 for extreme shapes: 4000 x 10 in a box 100 wide gives a height of 0.25,
    // raised to 1 here.
    width = std::clamp(width, 1, request.maxWidth);
    height = std::clamp(height, 1, request.maxHeight);
}

bool scaleInto(const AVFrame& frame, const MerovaPreviewRequest& request, MerovaPreviewResult& result) {
    int width = 0;
    int height = 0;
    fitInto(frame, request, width, height);
    // Area averaging: the right filter for shrinking a picture several times.
    Scaler scaler(sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width,
                                 height, AV_PIX_FMT_RGBA, SWS_AREA, nullptr, nullptr, nullptr));
    if (!scaler) {
        fail(result, MEROVA_PREVIEW_NO_FRAME, "the frame's pixel format cannot be scaled");
        return false;
    }
    // RGBA is packed, so the first plane carries the whole picture and the others stay empty.
    uint8_t* planes[4] = {request.pixels, nullptr, nullptr, nullptr};
    const int strides[4] = {request.stride, 0, 0, 0};
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    result.width = width;
    result.height = height;
    return true;
}

// Stride counts bytes, four to a pixel: a box 320 wide needs at least 1280. The positive box sides
// also give fitInto's clamps a valid range.
bool requestUsable(const MerovaPreviewRequest& request) {
    return request.data && request.size > 0 && request.pixels && request.maxWidth > 0 &&
           request.maxHeight > 0 && request.stride >= request.maxWidth * 4;
}

// A cleared result already reads as MEROVA_PREVIEW_DONE, which is 0, so each early return must
// have gone through fail, here or in the step that failed.
void decode(const MerovaPreviewRequest& request, MerovaPreviewResult& result) {
    if (!requestUsable(request)) {
        fail(result, MEROVA_PREVIEW_BAD_REQUEST, "no segment or no room for the picture");
        return;
    }
    // Declared first because the I/O context keeps a pointer to it until it is closed.
    MemoryInput memory{request.data, static_cast<int64_t>(request.size), 0};
    Io io;
    // Declared after the I/O context, so it closes first.
    Input input = openInput(memory, io, result);
    if (!input)
        return;
    const int streamIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (streamIndex < 0) {
        fail(result, MEROVA_PREVIEW_NO_VIDEO, "no video stream", streamIndex);
        return;
    }
    Codec decoder = openDecoder(*input->streams[streamIndex], result);
    if (!decoder)
        return;
    Frame frame = firstFrame(*input, streamIndex, *decoder);
    // fitInto divides by the frame's height and by its shape, so empty dimensions must stop here.
    if (!frame || frame->width <= 0 || frame->height <= 0) {
        fail(result, MEROVA_PREVIEW_NO_FRAME, "no key frame in the segment");
        return;
    }
    if (scaleInto(*frame, request, result))
        result.outcome = MEROVA_PREVIEW_DONE;
}

} // namespace
} // namespace merova::preview

extern "C" MEROVA_PREVIEW_EXPORT void merova_preview_decode(const MerovaPreviewRequest* request,
                                                            MerovaPreviewResult* result) {
    // Without a result there is nowhere to report to, so nothing is decoded.
    if (!result)
        return;
    *result = MerovaPreviewResult{};
    if (!request) {
        merova::preview::fail(*result, MEROVA_PREVIEW_BAD_REQUEST, "no request");
        return;
    }
    merova::preview::decode(*request, *result);
}
