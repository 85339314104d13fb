#include "services/hls_remux.h"

#include <QFileInfo>
#include <QSaveFile>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace merova {
namespace {

constexpr int kIoBufferSize = 64 * 1024;

struct InputDeleter {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct OutputDeleter {
    void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};
struct IoDeleter {
    void operator()(AVIOContext* io) const {
        if (io)
            av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct DictionaryDeleter {
    void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};

QString errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Watches the bytes that the playlist reader pulls through every connection it opens (the
// playlist and each segment), and calls the transfer stalled when none came for the timeout. The
// reader itself skips a segment whose connection times out, so its own time-out cannot tell a
// stalled transfer from a short playlist. Everything here runs on the worker thread.
class ByteWatch final {
public:
    ByteWatch(HlsRemuxJob& job, std::chrono::milliseconds stallTimeout)
        : m_job(job), m_stallTimeout(stallTimeout) {
        touch();
    }

    // Routes the context's connections through here; the context's opaque points to this watch.
    void attach(AVFormatContext& context) {
        m_open = context.io_open;
        m_close = context.io_close2;
        context.opaque = this;
        context.io_open = &ByteWatch::open;
        context.io_close2 = &ByteWatch::close;
        context.interrupt_callback = {&ByteWatch::interrupted, this};
    }

    // Progress that needs no bytes (a packet taken from what was read before) counts too.
    void touch() {
        m_lastChange = std::chrono::steady_clock::now();
        m_lastBytes = bytesRead();
    }
    bool stalled() const { return m_stalled; }

private:
    static ByteWatch& of(AVFormatContext* context) { return *static_cast<ByteWatch*>(context->opaque); }

    static int open(AVFormatContext* context, AVIOContext** pb, const char* url, int flags,
                    AVDictionary** options) {
        ByteWatch& watch = of(context);
        const int code = watch.m_open(context, pb, url, flags, options);
        if (code >= 0 && *pb)
            watch.m_connections.push_back(*pb);
        return code;
    }

    static int close(AVFormatContext* context, AVIOContext* pb) {
        ByteWatch& watch = of(context);
        const auto it = std::find(watch.m_connections.begin(), watch.m_connections.end(), pb);
        if (it != watch.m_connections.end()) {
            watch.m_closedBytes += pb->bytes_read;
            watch.m_connections.erase(it);
        }
        return watch.m_close(context, pb);
    }

    static int interrupted(void* opaque) {
        ByteWatch& watch = *static_cast<ByteWatch*>(opaque);
        if (watch.m_job.cancel || watch.m_stalled)
            return 1;
        const auto now = std::chrono::steady_clock::now();
        const int64_t bytes = watch.bytesRead();
        if (bytes != watch.m_lastBytes) {
            watch.m_lastBytes = bytes;
            watch.m_lastChange = now;
        } else if (now - watch.m_lastChange > watch.m_stallTimeout) {
            watch.m_stalled = true;
        }
        return watch.m_stalled ? 1 : 0;
    }

    int64_t bytesRead() const {
        int64_t total = m_closedBytes;
        for (const AVIOContext* connection : m_connections)
            total += connection->bytes_read;
        return total;
    }

    HlsRemuxJob& m_job;
    std::chrono::milliseconds m_stallTimeout;
    decltype(AVFormatContext::io_open) m_open = nullptr;
    decltype(AVFormatContext::io_close2) m_close = nullptr;
    std::vector<AVIOContext*> m_connections;
    int64_t m_closedBytes = 0;
    int64_t m_lastBytes = 0;
    std::chrono::steady_clock::time_point m_lastChange;
    bool m_stalled = false;
};

DownloadFailure failureOf(int code, const HlsRemuxJob& job, const ByteWatch& watch) {
    if (job.cancel)
        return {DownloadFailure::Kind::Cancelled, 0, QString()};
    if (watch.stalled())
        return {DownloadFailure::Kind::Stalled, 0, QString()};
    switch (code) {
    case AVERROR_HTTP_BAD_REQUEST:
        return {DownloadFailure::Kind::HttpStatus, 400, QString()};
    case AVERROR_HTTP_UNAUTHORIZED:
        return {DownloadFailure::Kind::HttpStatus, 401, QString()};
    case AVERROR_HTTP_FORBIDDEN:
        return {DownloadFailure::Kind::HttpStatus, 403, QString()};
    case AVERROR_HTTP_NOT_FOUND:
        return {DownloadFailure::Kind::HttpStatus, 404, QString()};
    case AVERROR_HTTP_OTHER_4XX:
        return {DownloadFailure::Kind::HttpStatus, 0, QStringLiteral("4xx")};
    case AVERROR_HTTP_SERVER_ERROR:
        return {DownloadFailure::Kind::HttpStatus, 0, QStringLiteral("5xx")};
    case AVERROR(ETIMEDOUT):
        return {DownloadFailure::Kind::Stalled, 0, QString()};
    case AVERROR(ECONNRESET):
    case AVERROR(EPIPE):
        return {DownloadFailure::Kind::ConnectionDropped, 0, QString()};
    default:
        return {DownloadFailure::Kind::Network, 0, errorText(code)};
    }
}

// The MP4 muxer writes through these into the QSaveFile; it seeks back to finish the header.
#if LIBAVFORMAT_VERSION_MAJOR >= 61
int writeToFile(void* opaque, const uint8_t* buffer, int size) {
#else
int writeToFile(void* opaque, uint8_t* buffer, int size) {
#endif
    auto* file = static_cast<QSaveFile*>(opaque);
    return file->write(reinterpret_cast<const char*>(buffer), size) == size ? size : AVERROR(EIO);
}

int64_t seekInFile(void* opaque, int64_t offset, int whence) {
    auto* file = static_cast<QSaveFile*>(opaque);
    qint64 position = offset;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return file->size();
    case SEEK_SET:
        break;
    case SEEK_CUR:
        position += file->pos();
        break;
    case SEEK_END:
        position += file->size();
        break;
    default:
        return AVERROR(EINVAL);
    }
    return file->seek(position) ? position : AVERROR(EIO);
}

// Keeps each stream's timestamps rising across the playlist's discontinuities, where the segments'
// own clocks start again; the muxer refuses timestamps that go back.
class TimestampMender final {
public:
    explicit TimestampMender(std::size_t streams) : m_streams(streams) {}

    void mend(AVPacket& packet) {
        Stream& stream = m_streams[static_cast<std::size_t>(packet.stream_index)];
        if (packet.dts == AV_NOPTS_VALUE)
            return;
        const int64_t dts = packet.dts + stream.offset;
        // A jump back, or forward by more than a minute, is a new clock: continue where the last left off.
        const int64_t maxJump = av_rescale_q(60, AVRational{1, 1}, m_timeBase);
        if (stream.lastDts != AV_NOPTS_VALUE && (dts <= stream.lastDts || dts - stream.lastDts > maxJump))
            stream.offset += stream.lastDts + std::max<int64_t>(stream.lastDuration, 1) - dts;
        packet.dts += stream.offset;
        if (packet.pts != AV_NOPTS_VALUE)
            packet.pts += stream.offset;
        stream.lastDts = packet.dts;
        stream.lastDuration = packet.duration;
    }
    // The packets come rescaled to the output stream's time base; the jump limit needs it.
    void setTimeBase(AVRational timeBase) { m_timeBase = timeBase; }

private:
    struct Stream {
        int64_t offset = 0;
        int64_t lastDts = AV_NOPTS_VALUE;
        int64_t lastDuration = 0;
    };
    std::vector<Stream> m_streams;
    AVRational m_timeBase{1, 90000};
};

std::optional<DownloadFailure> remux(HlsRemuxJob& job, const QUrl& url, const QString& target,
                                     std::chrono::milliseconds stallTimeout) {
    ByteWatch watch(job, stallTimeout);
    const auto failed = [&job, &watch](int code) { return std::optional(failureOf(code, job, watch)); };

    AVFormatContext* rawInput = avformat_alloc_context();
    if (!rawInput)
        return failed(AVERROR(ENOMEM));
    watch.attach(*rawInput);
    AVDictionary* rawOptions = nullptr;
    // A backstop behind the watch, in microseconds; the playlist reader passes it on to every
    // segment it opens.
    av_dict_set_int(&rawOptions, "rw_timeout", static_cast<int64_t>(stallTimeout.count()) * 2000, 0);
    av_dict_set(&rawOptions, "reconnect", "0", 0);
    // The playlist comes from outside: its segments may only be fetched over the web.
    av_dict_set(&rawOptions, "protocol_whitelist", "http,https,tcp,tls,crypto", 0);
    std::unique_ptr<AVDictionary, DictionaryDeleter> options(rawOptions);
    AVDictionary* passed = options.release();
    int code = avformat_open_input(&rawInput, url.toString(QUrl::FullyEncoded).toUtf8().constData(), nullptr,
                                   &passed);
    options.reset(passed);
    if (code < 0)
        return failed(code); // avformat_open_input frees the context on failure
    std::unique_ptr<AVFormatContext, InputDeleter> input(rawInput);
    if ((code = avformat_find_stream_info(input.get(), nullptr)) < 0)
        return failed(code);
    if (input->duration > 0)
        job.mediaTotalMs = av_rescale(input->duration, 1000, AV_TIME_BASE);

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return DownloadFailure{DownloadFailure::Kind::Disk, 0, file.errorString()};

    AVFormatContext* rawOutput = nullptr;
    if ((code = avformat_alloc_output_context2(&rawOutput, nullptr, "mp4", nullptr)) < 0)
        return failed(code);
    std::unique_ptr<AVFormatContext, OutputDeleter> output(rawOutput);
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    std::unique_ptr<AVIOContext, IoDeleter> io(
        buffer ? avio_alloc_context(buffer, kIoBufferSize, 1, &file, nullptr, &writeToFile, &seekInFile)
               : nullptr);
    if (!io) {
        av_free(buffer);
        return failed(AVERROR(ENOMEM));
    }
    output->pb = io.get();
    output->flags |= AVFMT_FLAG_CUSTOM_IO;
    // The segments' clock starts well after zero; the file starts at zero, as a saved clip should.
    output->avoid_negative_ts = AVFMT_AVOID_NEG_TS_MAKE_ZERO;

    // Audio and video go across unchanged; subtitles and data stay behind.
    std::vector<int> streamMap(input->nb_streams, -1);
    int mapped = 0;
    for (unsigned index = 0; index < input->nb_streams; ++index) {
        const AVCodecParameters* parameters = input->streams[index]->codecpar;
        if (parameters->codec_type != AVMEDIA_TYPE_VIDEO && parameters->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        AVStream* stream = avformat_new_stream(output.get(), nullptr);
        if (!stream || (code = avcodec_parameters_copy(stream->codecpar, parameters)) < 0)
            return failed(stream ? code : AVERROR(ENOMEM));
        stream->codecpar->codec_tag = 0;
        streamMap[index] = mapped++;
    }
    if (mapped == 0)
        return DownloadFailure{DownloadFailure::Kind::Network, 0, errorText(AVERROR_STREAM_NOT_FOUND)};
    if ((code = avformat_write_header(output.get(), nullptr)) < 0)
        return file.error() != QFileDevice::NoError
                   ? std::optional(DownloadFailure{DownloadFailure::Kind::Disk, 0, file.errorString()})
                   : failed(code);

    TimestampMender mender(static_cast<std::size_t>(mapped));
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    if (!packet)
        return failed(AVERROR(ENOMEM));
    int64_t firstDtsMs = std::numeric_limits<int64_t>::min();
    while ((code = av_read_frame(input.get(), packet.get())) >= 0) {
        watch.touch();
        const int inputIndex = packet->stream_index;
        if (streamMap[static_cast<std::size_t>(inputIndex)] < 0) {
            av_packet_unref(packet.get());
            continue;
        }
        AVStream* out = output->streams[streamMap[static_cast<std::size_t>(inputIndex)]];
        packet->stream_index = out->index;
        av_packet_rescale_ts(packet.get(), input->streams[inputIndex]->time_base, out->time_base);
        packet->pos = -1;
        mender.setTimeBase(out->time_base);
        mender.mend(*packet);
        if (packet->dts != AV_NOPTS_VALUE) {
            const int64_t dtsMs =
                av_rescale_q(packet->dts + packet->duration, out->time_base, AVRational{1, 1000});
            if (firstDtsMs == std::numeric_limits<int64_t>::min())
                firstDtsMs = dtsMs;
            job.mediaDoneMs = std::max<int64_t>(job.mediaDoneMs, dtsMs - firstDtsMs);
        }
        code = av_interleaved_write_frame(output.get(), packet.get());
        // The muxer's position: asking the file its size would flush its buffer for every packet.
        job.bytesWritten = avio_tell(output->pb);
        if (code < 0) {
            if (file.error() != QFileDevice::NoError)
                return DownloadFailure{DownloadFailure::Kind::Disk, 0, file.errorString()};
            return failed(code);
        }
    }
    if (code != AVERROR_EOF)
        return failed(code);
    // The playlist reader skips a segment it cannot fetch; a file much shorter than the playlist
    // means segments went missing.
    const qint64 total = job.mediaTotalMs;
    if (total > 0 && job.mediaDoneMs + 5000 < total)
        return DownloadFailure{DownloadFailure::Kind::ConnectionDropped, 0, QString()};
    if ((code = av_write_trailer(output.get())) < 0)
        return file.error() != QFileDevice::NoError
                   ? std::optional(DownloadFailure{DownloadFailure::Kind::Disk, 0, file.errorString()})
                   : failed(code);
    avio_flush(io.get());
    if (job.cancel)
        return DownloadFailure{DownloadFailure::Kind::Cancelled, 0, QString()};
    if (!file.commit())
        return DownloadFailure{DownloadFailure::Kind::Disk, 0, file.errorString()};
    job.bytesWritten = QFileInfo(target).size();
    job.mediaDoneMs = std::max<qint64>(job.mediaDoneMs, total);
    return std::nullopt;
}

} // namespace

void runHlsRemux(HlsRemuxJob& job, const QUrl& url, const QString& target,
                 std::chrono::milliseconds stallTimeout) {
    job.failure = remux(job, url, target, stallTimeout);
}

} // namespace merova
