#include "remux/merova_remux.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QString>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace merova::remux {
namespace {

// Why a remux ended without a file.
struct Failure {
    MerovaRemuxOutcome outcome = MEROVA_REMUX_NETWORK;
    int httpStatus = 0;
    QString detail;
};

// The caller's cancel flag and progress callback, and the figures reported through it.
class Job final {
public:
    explicit Job(const MerovaRemuxRequest& request) : m_request(request) {}

    bool cancelled() const { return m_request.cancelled && m_request.cancelled(m_request.context) != 0; }
    int64_t mediaDoneMs() const { return m_progress.mediaDoneMs; }
    int64_t mediaTotalMs() const { return m_progress.mediaTotalMs; }

    void setBytesWritten(int64_t bytes) {
        m_progress.bytesWritten = bytes;
        report();
    }
    void setMediaDoneMs(int64_t milliseconds) {
        m_progress.mediaDoneMs = milliseconds;
        report();
    }
    void setMediaTotalMs(int64_t milliseconds) {
        m_progress.mediaTotalMs = milliseconds;
        report();
    }

private:
    void report() const {
        if (m_request.progressed)
            m_request.progressed(m_request.context, &m_progress);
    }

    const MerovaRemuxRequest& m_request;
    MerovaRemuxProgress m_progress{0, 0, 0};
};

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
    ByteWatch(Job& job, std::chrono::milliseconds stallTimeout) : m_job(job), m_stallTimeout(stallTimeout) {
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
        if (watch.m_job.cancelled() || watch.m_stalled)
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

    Job& m_job;
    std::chrono::milliseconds m_stallTimeout;
    decltype(AVFormatContext::io_open) m_open = nullptr;
    decltype(AVFormatContext::io_close2) m_close = nullptr;
    std::vector<AVIOContext*> m_connections;
    int64_t m_closedBytes = 0;
    int64_t m_lastBytes = 0;
    std::chrono::steady_clock::time_point m_lastChange;
    bool m_stalled = false;
};

Failure failureOf(int code, const Job& job, const ByteWatch& watch) {
    if (job.cancelled())
        return {MEROVA_REMUX_CANCELLED, 0, QString()};
    if (watch.stalled())
        return {MEROVA_REMUX_STALLED, 0, QString()};
    switch (code) {
    case AVERROR_HTTP_BAD_REQUEST:
        return {MEROVA_REMUX_HTTP_STATUS, 400, QString()};
    case AVERROR_HTTP_UNAUTHORIZED:
        return {MEROVA_REMUX_HTTP_STATUS, 401, QString()};
    case AVERROR_HTTP_FORBIDDEN:
        return {MEROVA_REMUX_HTTP_STATUS, 403, QString()};
    case AVERROR_HTTP_NOT_FOUND:
        return {MEROVA_REMUX_HTTP_STATUS, 404, QString()};
    case AVERROR_HTTP_OTHER_4XX:
        return {MEROVA_REMUX_HTTP_STATUS, 0, QStringLiteral("4xx")};
    case AVERROR_HTTP_SERVER_ERROR:
        return {MEROVA_REMUX_HTTP_STATUS, 0, QStringLiteral("5xx")};
    case AVERROR(ETIMEDOUT):
        return {MEROVA_REMUX_STALLED, 0, QString()};
    case AVERROR(ECONNRESET):
    case AVERROR(EPIPE):
        return {MEROVA_REMUX_CONNECTION_DROPPED, 0, QString()};
    default:
        return {MEROVA_REMUX_NETWORK, 0, errorText(code)};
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

// The options of the playlist reader; the caller owns the dictionary.
AVDictionary* inputOptions(std::chrono::milliseconds stallTimeout) {
    AVDictionary* options = nullptr;
    // A backstop behind the watch, in microseconds; the playlist reader passes it on to every
    // segment it opens.
    av_dict_set_int(&options, "rw_timeout", static_cast<int64_t>(stallTimeout.count()) * 2000, 0);
    av_dict_set(&options, "reconnect", "0", 0);
    // The playlist comes from outside: its segments may only be fetched over the web.
    av_dict_set(&options, "protocol_whitelist", "http,https,tcp,tls,crypto", 0);
    return options;
}

// One remux of a playlist into the target file, step by step: open the playlist, open the file,
// map the streams, copy the packets, finish the file. Each step answers the failure that ends the
// remux, or nothing to go on.
class Remux final {
public:
    Remux(Job& job, const QString& target, std::chrono::milliseconds stallTimeout)
        : m_job(job), m_stallTimeout(stallTimeout), m_watch(job, stallTimeout), m_target(target),
          m_file(target) {}

    std::optional<Failure> run(const char* url) {
        if (auto failure = openInput(url))
            return failure;
        if (auto failure = openOutput())
            return failure;
        if (auto failure = mapStreams())
            return failure;
        if (auto failure = copyPackets())
            return failure;
        return finish();
    }

private:
    std::optional<Failure> failed(int code) const { return failureOf(code, m_job, m_watch); }

    // A write that failed because the file could not take it is the disk's failure.
    std::optional<Failure> writeFailed(int code) const {
        if (m_file.error() != QFileDevice::NoError)
            return Failure{MEROVA_REMUX_DISK, 0, m_file.errorString()};
        return failed(code);
    }

    std::optional<Failure> openInput(const char* url) {
        AVFormatContext* rawInput = avformat_alloc_context();
        if (!rawInput)
            return failed(AVERROR(ENOMEM));
        m_watch.attach(*rawInput);
        std::unique_ptr<AVDictionary, DictionaryDeleter> options(inputOptions(m_stallTimeout));
        AVDictionary* passed = options.release();
        const int code = avformat_open_input(&rawInput, url, nullptr, &passed);
        options.reset(passed);
        if (code < 0)
            return failed(code); // avformat_open_input frees the context on failure
        m_input.reset(rawInput);
        if (const int found = avformat_find_stream_info(m_input.get(), nullptr); found < 0)
            return failed(found);
        if (m_input->duration > 0)
            m_job.setMediaTotalMs(av_rescale(m_input->duration, 1000, AV_TIME_BASE));
        return std::nullopt;
    }

    std::optional<Failure> openOutput() {
        if (!m_file.open(QIODevice::WriteOnly))
            return Failure{MEROVA_REMUX_DISK, 0, m_file.errorString()};
        AVFormatContext* rawOutput = nullptr;
        if (const int code = avformat_alloc_output_context2(&rawOutput, nullptr, "mp4", nullptr); code < 0)
            return failed(code);
        m_output.reset(rawOutput);
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
        m_io.reset(
            buffer ? avio_alloc_context(buffer, kIoBufferSize, 1, &m_file, nullptr, &writeToFile, &seekInFile)
                   : nullptr);
        if (!m_io) {
            av_free(buffer);
            return failed(AVERROR(ENOMEM));
        }
        m_output->pb = m_io.get();
        m_output->flags |= AVFMT_FLAG_CUSTOM_IO;
        // The segments' clock starts well after zero; the file starts at zero, as a saved clip should.
        m_output->avoid_negative_ts = AVFMT_AVOID_NEG_TS_MAKE_ZERO;
        return std::nullopt;
    }

    // Audio and video go across unchanged; subtitles and data stay behind. Ends with the file's header.
    std::optional<Failure> mapStreams() {
        m_streamMap.assign(m_input->nb_streams, -1);
        for (unsigned index = 0; index < m_input->nb_streams; ++index) {
            const AVCodecParameters* parameters = m_input->streams[index]->codecpar;
            if (parameters->codec_type != AVMEDIA_TYPE_VIDEO && parameters->codec_type != AVMEDIA_TYPE_AUDIO)
                continue;
            AVStream* stream = avformat_new_stream(m_output.get(), nullptr);
            if (!stream)
                return failed(AVERROR(ENOMEM));
            if (const int code = avcodec_parameters_copy(stream->codecpar, parameters); code < 0)
                return failed(code);
            stream->codecpar->codec_tag = 0;
            m_streamMap[index] = m_mapped++;
        }
        if (m_mapped == 0)
            return Failure{MEROVA_REMUX_NETWORK, 0, errorText(AVERROR_STREAM_NOT_FOUND)};
        if (const int code = avformat_write_header(m_output.get(), nullptr); code < 0)
            return writeFailed(code);
        return std::nullopt;
    }

    std::optional<Failure> copyPackets() {
        TimestampMender mender(static_cast<std::size_t>(m_mapped));
        std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
        if (!packet)
            return failed(AVERROR(ENOMEM));
        int code = 0;
        while ((code = av_read_frame(m_input.get(), packet.get())) >= 0) {
            m_watch.touch();
            const int outputIndex = m_streamMap[static_cast<std::size_t>(packet->stream_index)];
            if (outputIndex < 0) {
                av_packet_unref(packet.get());
                continue;
            }
            if (auto failure = writePacket(*packet, outputIndex, mender))
                return failure;
        }
        if (code != AVERROR_EOF)
            return failed(code);
        return std::nullopt;
    }

    std::optional<Failure> writePacket(AVPacket& packet, int outputIndex, TimestampMender& mender) {
        const AVStream* in = m_input->streams[packet.stream_index];
        const AVStream* out = m_output->streams[outputIndex];
        packet.stream_index = out->index;
        av_packet_rescale_ts(&packet, in->time_base, out->time_base);
        packet.pos = -1;
        mender.setTimeBase(out->time_base);
        mender.mend(packet);
        countMediaDone(packet, out->time_base);
        const int code = av_interleaved_write_frame(m_output.get(), &packet);
        // The muxer's position: asking the file its size would flush its buffer for every packet.
        m_job.setBytesWritten(avio_tell(m_output->pb));
        if (code < 0)
            return writeFailed(code);
        return std::nullopt;
    }

    // The media time written so far, from the first packet's time on.
    void countMediaDone(const AVPacket& packet, AVRational timeBase) {
        if (packet.dts == AV_NOPTS_VALUE)
            return;
        const int64_t dtsMs = av_rescale_q(packet.dts + packet.duration, timeBase, AVRational{1, 1000});
        if (m_firstDtsMs == std::numeric_limits<int64_t>::min())
            m_firstDtsMs = dtsMs;
        m_job.setMediaDoneMs(std::max<int64_t>(m_job.mediaDoneMs(), dtsMs - m_firstDtsMs));
    }

    std::optional<Failure> finish() {
        // The playlist reader skips a segment it cannot fetch; a file much shorter than the playlist
        // means segments went missing.
        const int64_t total = m_job.mediaTotalMs();
        if (total > 0 && m_job.mediaDoneMs() + 5000 < total)
            return Failure{MEROVA_REMUX_CONNECTION_DROPPED, 0, QString()};
        if (const int code = av_write_trailer(m_output.get()); code < 0)
            return writeFailed(code);
        avio_flush(m_io.get());
        if (m_job.cancelled())
            return Failure{MEROVA_REMUX_CANCELLED, 0, QString()};
        if (!m_file.commit())
            return Failure{MEROVA_REMUX_DISK, 0, m_file.errorString()};
        m_job.setBytesWritten(QFileInfo(m_target).size());
        m_job.setMediaDoneMs(std::max<int64_t>(m_job.mediaDoneMs(), total));
        return std::nullopt;
    }

    Job& m_job;
    const std::chrono::milliseconds m_stallTimeout;
    // Each member is declared before the members that use it, so that it outlives them: the input calls
    // into the watch, the output writes through the I/O context into the file.
    ByteWatch m_watch;
    std::unique_ptr<AVFormatContext, InputDeleter> m_input;
    const QString m_target;
    QSaveFile m_file;
    std::unique_ptr<AVFormatContext, OutputDeleter> m_output;
    std::unique_ptr<AVIOContext, IoDeleter> m_io;
    std::vector<int> m_streamMap;
    int m_mapped = 0;
    int64_t m_firstDtsMs = std::numeric_limits<int64_t>::min();
};

void writeResult(const std::optional<Failure>& failure, MerovaRemuxResult& result) {
    result.outcome = failure ? failure->outcome : MEROVA_REMUX_DONE;
    result.httpStatus = failure ? failure->httpStatus : 0;
    const QByteArray detail = failure ? failure->detail.toUtf8() : QByteArray();
    const auto length =
        std::min<std::size_t>(static_cast<std::size_t>(detail.size()), sizeof result.detail - 1);
    std::memcpy(result.detail, detail.constData(), length);
    result.detail[length] = '\0';
}

} // namespace
} // namespace merova::remux

extern "C" MEROVA_REMUX_EXPORT void merova_remux_hls(const MerovaRemuxRequest* request,
                                                     MerovaRemuxResult* result) {
    using namespace merova::remux;
    Job job(*request);
    const QString target = QString::fromUtf8(request->targetPath);
    const std::chrono::milliseconds stallTimeout(request->stallTimeoutMs);
    writeResult(Remux(job, target, stallTimeout).run(request->playlistUrl), *result);
}
