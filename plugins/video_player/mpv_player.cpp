/*
 * Plays video through one libmpv core: requests go out as asynchronous commands and property
 * changes, and the state the getters return follows what the core reports back. A wakeup from
 * libmpv queues drainEvents, which hands each event to handleEvent and from there to
 * handlePropertyChange; these update the cached fields and emit signals. A receiver may dispose or
 * delete the player inside a signal, so a false result travels back up and stops the drain before
 * it reads another member.
 */
#include "plugins/video_player/mpv_player.h"

#include "plugins/video_player/freed_memory.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcVideo, "merova.video", QtWarningMsg)

// Reply ids of snapshot commands start above every other request's id (0 for the rest).
constexpr std::uint64_t kFirstSnapshotReply = 1000;

enum Observed : std::uint64_t {
    kPause = 1,
    kEofReached,
    kVideoParams,
    kSpeed,
    kTimePos,
    kDuration,
    kSeekable,
    kPartiallySeekable,
    kVolume,
};

// libmpv's own limits for "speed".
constexpr double kMinRate = 0.01;
constexpr double kMaxRate = 100.0;

struct VideoSize {
    int width = 0;
    int height = 0;
};

// A map lacking either key gives nothing: w=1920 without h leaves height at 0, so no
// videoParamsChanged follows.
std::optional<VideoSize> videoSizeOf(const mpv_node& node) {
    if (node.format != MPV_FORMAT_NODE_MAP)
        return std::nullopt;
    VideoSize size;
    const mpv_node_list* map = node.u.list;
    for (int i = 0; i < map->num; ++i) {
        const mpv_node& value = map->values[i];
        if (value.format != MPV_FORMAT_INT64)
            continue;
        if (std::strcmp(map->keys[i], "w") == 0)
            size.width = static_cast<int>(value.u.int64);
        else if (std::strcmp(map->keys[i], "h") == 0)
            size.height = static_cast<int>(value.u.int64);
    }
    if (size.width <= 0 || size.height <= 0)
        return std::nullopt;
    return size;
}

MpvHandle createCore(const MpvApi* api, const MpvPlayer::Outputs& outputs) {
    if (!api)
        return {};
    keepLittleFreedMemory();
    MpvHandle core(api->create(), *api);
    if (!core) {
        qCWarning(lcVideo) << "mpv_create failed (LC_NUMERIC must be \"C\")";
        return {};
    }
    const QByteArray vo = outputs.video.toUtf8();
    const QByteArray ao = outputs.audio.toUtf8();
    // Set before initialize, since libmpv takes options such as "config" only until then. With
    // "keep-open" a file stays loaded and paused at its end, so the end shows up as eof-reached
    // rather than as an end-file event.
    const std::array<std::pair<const char*, const char*>, 8> options{{
        {"ytdl", "no"},
        {"config", "no"},
        {"input-default-bindings", "no"},
        {"hwdec", "auto-safe"},
        {"keep-open", "yes"},
        {"screenshot-format", "png"},
        {"vo", vo.constData()},
        {"ao", ao.constData()},
    }};
    for (const auto& [name, value] : options) {
        if (const int error = api->setOptionString(core.get(), name, value); error < 0) {
            qCWarning(lcVideo) << "mpv option" << name << "=" << value
                               << "refused:" << api->errorString(error);
            return {};
        }
    }
    if (const int error = api->initialize(core.get()); error < 0) {
        qCWarning(lcVideo) << "mpv_initialize failed:" << api->errorString(error);
        return {};
    }
    return core;
}

} // namespace

MpvPlayer::MpvPlayer(const Outputs& outputs, QObject* parent)
    : MpvPlayer(MpvLibrary::shared(), outputs, parent) {}

// m_api has to stay declared before m_handle in the class: members are initialised in declaration
// order, and createCore reads m_api.
MpvPlayer::MpvPlayer(MpvLibrary& library, const Outputs& outputs, QObject* parent)
    : VideoPlayer(parent), m_api(library.api()), m_handle(createCore(m_api, outputs)),
      m_waitsForRenderer(outputs.video == "libmpv") {
    if (!m_handle) {
        m_unavailable = m_api ? QStringLiteral("the video player cannot start") : library.error();
        return;
    }
    mpv_handle* core = m_handle.get();
    // The format asked for here decides what property.data points to in handlePropertyChange (int
    // for a flag, double, mpv_node), so the two must change together. libmpv also sends a first
    // change for each observed property, which brings the cached fields in line with the core.
    m_api->observeProperty(core, kPause, "pause", MPV_FORMAT_FLAG);
    m_api->observeProperty(core, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
    m_api->observeProperty(core, kVideoParams, "video-params", MPV_FORMAT_NODE);
    m_api->observeProperty(core, kSpeed, "speed", MPV_FORMAT_DOUBLE);
    m_api->observeProperty(core, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    m_api->observeProperty(core, kDuration, "duration", MPV_FORMAT_DOUBLE);
    m_api->observeProperty(core, kSeekable, "seekable", MPV_FORMAT_FLAG);
    m_api->observeProperty(core, kPartiallySeekable, "partially-seekable", MPV_FORMAT_FLAG);
    m_api->observeProperty(core, kVolume, "volume", MPV_FORMAT_DOUBLE);
    m_api->setWakeupCallback(core, &MpvPlayer::wakeup, this);
}

MpvPlayer::~MpvPlayer() {
    dispose();
}

void MpvPlayer::wakeup(void* player) {
    // Runs on a libmpv thread: post one drain, however often libmpv calls.
    auto* self = static_cast<MpvPlayer*>(player);
    if (!self->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(self, &MpvPlayer::drainEvents, Qt::QueuedConnection);
}

void MpvPlayer::drainEvents() {
    // Cleared before the events are read, so that a wakeup during the loop queues another drain.
    // Cleared afterwards, an event landing between the last waitEvent and the reset would be left
    // waiting for a later wakeup.
    m_drainQueued = false;
    while (m_handle) {
        const mpv_event* event = m_api->waitEvent(m_handle.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        // Returns rather than breaks, because the player may be deleted and m_handle could no
        // longer be read.
        if (!handleEvent(*event))
            return;
    }
    // Once per batch: keep-open's pause at the end comes as a pause and then eof-reached.
    if (m_handle)
        updatePaused();
}

bool MpvPlayer::handleEvent(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        return handlePropertyChange(event.reply_userdata,
                                    *static_cast<const mpv_event_property*>(event.data));
    case MPV_EVENT_START_FILE:
        m_fileLoaded = false;
        return reportChange(m_position, 0.0, &VideoPlayer::positionChanged) && updatePlaying();
    case MPV_EVENT_FILE_LOADED:
        m_fileLoaded = true;
        return updatePlaying();
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        m_fileLoaded = false;
        const bool failed = end->reason == MPV_END_FILE_REASON_ERROR;
        // Copied before updatePlaying emits: libmpv keeps event data only until the next
        // waitEvent, and a receiver that runs a nested event loop can get there.
        const QString message = failed ? QString::fromUtf8(m_api->errorString(end->error)) : QString();
        if (!updatePlaying())
            return false;
        if (failed) {
            qCDebug(lcVideo) << "playback failed:" << message;
            // The QPointer turns null if a receiver deletes the player. It is tested before
            // m_handle, which is a member and gone by then; an empty m_handle means the player was
            // disposed.
            QPointer<MpvPlayer> self(this);
            emit errorOccurred(message);
            return self && m_handle;
        }
        return true;
    }
    case MPV_EVENT_COMMAND_REPLY:
        // Other commands carry id 0 and snapshot ids start at 1000, so the lookup fails for them
        // and they fall through to the shared error log.
        if (const auto snapshot = m_pendingSnapshots.find(event.reply_userdata);
            snapshot != m_pendingSnapshots.end()) {
            const QString path = snapshot->second;
            m_pendingSnapshots.erase(snapshot);
            if (event.error < 0)
                qCDebug(lcVideo) << "snapshot failed:" << m_api->errorString(event.error);
            QPointer<MpvPlayer> self(this);
            emit snapshotFinished(path, event.error >= 0);
            return self && m_handle;
        }
        [[fallthrough]];
    case MPV_EVENT_SET_PROPERTY_REPLY:
        if (event.error < 0)
            qCWarning(lcVideo) << "mpv request failed:" << m_api->errorString(event.error);
        return true;
    default:
        return true;
    }
}

bool MpvPlayer::handlePropertyChange(std::uint64_t id, const mpv_event_property& property) {
    // libmpv sends no data while a property is unavailable, such as time-pos with no file. Flags
    // then count as false and times as 0, while for speed, volume and video-params the change is
    // ignored.
    const bool present = property.format != MPV_FORMAT_NONE && property.data != nullptr;
    switch (id) {
    case kPause:
        m_paused = present && *static_cast<const int*>(property.data) != 0;
        return updatePlaying();
    case kEofReached: {
        const bool reached = present && *static_cast<const int*>(property.data) != 0;
        // Only the step from false to true counts: a repeated report emits nothing, but seeking
        // back and reaching the end again emits once more.
        const bool newlyReached = reached && !m_eofReached;
        m_eofReached = reached;
        if (!updatePlaying())
            return false;
        if (newlyReached) {
            QPointer<MpvPlayer> self(this);
            emit endReached();
            return self && m_handle;
        }
        return true;
    }
    case kVideoParams: {
        if (!present)
            return true;
        const auto size = videoSizeOf(*static_cast<const mpv_node*>(property.data));
        if (!size)
            return true;
        QPointer<MpvPlayer> self(this);
        emit videoParamsChanged(size->width, size->height);
        return self && m_handle;
    }
    case kSpeed:
        if (!present)
            return true;
        return reportChange(m_rate, *static_cast<const double*>(property.data), &VideoPlayer::rateChanged);
    case kTimePos:
        return reportChange(m_position, present ? *static_cast<const double*>(property.data) : 0.0,
                            &VideoPlayer::positionChanged);
    case kDuration: {
        const double duration = present ? *static_cast<const double*>(property.data) : 0.0;
        return reportChange(m_duration, std::isfinite(duration) ? std::max(duration, 0.0) : 0.0,
                            &VideoPlayer::durationChanged) &&
               updateSeekable();
    }
    case kSeekable:
        m_coreSeekable = present && *static_cast<const int*>(property.data) != 0;
        return updateSeekable();
    case kPartiallySeekable:
        m_cacheSeekableOnly = present && *static_cast<const int*>(property.data) != 0;
        return updateSeekable();
    case kVolume:
        if (!present)
            return true;
        return reportChange(m_volume, *static_cast<const double*>(property.data),
                            &VideoPlayer::volumeChanged);
    default:
        return true;
    }
}

bool MpvPlayer::updatePlaying() {
    // With keep-open libmpv pauses at the end of a file; eof-reached tells that from a user pause.
    const bool playing = m_fileLoaded && !m_paused && !m_eofReached;
    if (playing == m_playing)
        return true;
    m_playing = playing;
    QPointer<MpvPlayer> self(this);
    emit playingChanged(playing);
    return self && m_handle;
}

// With pause=true and then eof-reached=true in one batch, this runs after both: true && !true is
// false, so no pausedChanged goes out. A pause in mid-file gives true && !false and is reported.
bool MpvPlayer::updatePaused() {
    // keep-open's pause at the end of a file is the end, not a pause.
    const bool paused = m_paused && !m_eofReached;
    if (paused == m_reportedPause)
        return true;
    m_reportedPause = paused;
    QPointer<MpvPlayer> self(this);
    emit pausedChanged(paused);
    return self && m_handle;
}

// The inputs arrive separately: a file reported seekable while m_duration is 0 stays unseekable
// until a duration such as 90 comes in.
bool MpvPlayer::updateSeekable() {
    // libmpv calls a live stream seekable within what its cache holds ("partially-seekable"); that
    // is no position bar over the media.
    const bool seekable = m_coreSeekable && !m_cacheSeekableOnly && m_duration > 0.0;
    if (seekable == m_seekable)
        return true;
    m_seekable = seekable;
    QPointer<MpvPlayer> self(this);
    emit seekableChanged(seekable);
    return self && m_handle;
}

bool MpvPlayer::reportChange(double& field, double value, void (VideoPlayer::*signal)(double)) {
    if (field == value)
        return true;
    field = value;
    QPointer<MpvPlayer> self(this);
    emit(this->*signal)(value);
    return self && m_handle;
}

void MpvPlayer::open(const QString& url) {
    if (m_disposed)
        return;
    if (!m_handle) {
        reportLater(m_unavailable);
        return;
    }
    if (m_waitsForRenderer && !m_rendererReady) {
        // A second open() before the renderer is attached overwrites the first, so only the latest
        // url gets loaded.
        m_pendingUrl = url;
        return;
    }
    loadFile(url);
}

void MpvPlayer::loadFile(const QString& url) {
    // "pause" outlives the file in libmpv, so a file opened after pause() or after a kept-open end
    // would otherwise start paused.
    setFlag("pause", false);
    const QByteArray target = url.toUtf8();
    const char* command[] = {"loadfile", target.constData(), "replace", nullptr};
    if (const int error = m_api->commandAsync(m_handle.get(), 0, command); error < 0)
        reportLater(QString::fromUtf8(m_api->errorString(error)));
}

void MpvPlayer::rendererAttached() {
    m_rendererReady = true;
    // The url is taken out before loading, so that a renderer attached again later does not
    // restart the file.
    if (m_handle && m_pendingUrl)
        loadFile(*std::exchange(m_pendingUrl, std::nullopt));
}

void MpvPlayer::rendererDetached() {
    m_rendererReady = false;
}

void MpvPlayer::play() {
    setFlag("pause", false);
}

void MpvPlayer::pause() {
    setFlag("pause", true);
}

void MpvPlayer::setVolume(double percent) {
    if (std::isfinite(percent))
        setDouble("volume", std::clamp(percent, 0.0, 100.0));
}

// m_duration is never negative, which keeps the clamp's bounds in order. With a duration of 90,
// seek(95) sends "90.000" and seek(-3) sends "0.000".
void MpvPlayer::seek(double seconds) {
    if (!m_handle || !m_seekable || !std::isfinite(seconds))
        return;
    // QByteArray::number ignores the locale, as libmpv's parser expects.
    const QByteArray target = QByteArray::number(std::clamp(seconds, 0.0, m_duration), 'f', 3);
    const char* command[] = {"seek", target.constData(), "absolute+exact", nullptr};
    if (const int error = m_api->commandAsync(m_handle.get(), 0, command); error < 0)
        qCWarning(lcVideo) << "seek refused:" << m_api->errorString(error);
}

void MpvPlayer::stepFrame(bool forward) {
    if (!m_handle || !m_fileLoaded)
        return;
    const char* command[] = {forward ? "frame-step" : "frame-back-step", nullptr};
    if (const int error = m_api->commandAsync(m_handle.get(), 0, command); error < 0)
        qCWarning(lcVideo) << "frame step refused:" << m_api->errorString(error);
}

void MpvPlayer::setZoom(double factor, QPointF pan) {
    if (!std::isfinite(factor) || factor <= 0.0 || !std::isfinite(pan.x()) || !std::isfinite(pan.y()))
        return;
    // log2 turns a factor of 1 into 0 (no zoom), 2 into 1 and 0.5 into -1. It has no finite result
    // for 0, hence the check above.
    setDouble("video-zoom", std::log2(factor));
    setDouble("video-pan-x", pan.x());
    setDouble("video-pan-y", pan.y());
}

void MpvPlayer::takeSnapshot(const QString& pngPath) {
    if (!m_handle || !m_fileLoaded) {
        reportSnapshotLater(pngPath);
        return;
    }
    const std::uint64_t id = kFirstSnapshotReply + m_snapshotsAsked++;
    const QByteArray target = pngPath.toUtf8();
    const char* command[] = {"screenshot-to-file", target.constData(), "video", nullptr};
    if (const int error = m_api->commandAsync(m_handle.get(), id, command); error < 0) {
        qCWarning(lcVideo) << "snapshot refused:" << m_api->errorString(error);
        reportSnapshotLater(pngPath);
        return;
    }
    m_pendingSnapshots.emplace(id, pngPath);
}

void MpvPlayer::setRate(double rate) {
    if (!std::isfinite(rate) || rate <= 0.0)
        return;
    // 250 becomes 100 and 0.001 becomes 0.01, while zero and negative rates were dropped above
    // rather than raised to the minimum.
    setDouble("speed", std::clamp(rate, kMinRate, kMaxRate));
}

void MpvPlayer::dispose() {
    // The flag is set even without a core, so that an error still queued is dropped. A dispose()
    // called from an aboutToRelease receiver returns here.
    if (std::exchange(m_disposed, true) || !m_handle)
        return;
    emit aboutToRelease();
    // Removed before the core goes, so that libmpv's threads stop calling into this object. A
    // drain already queued finds m_handle empty and does nothing.
    m_api->setWakeupCallback(m_handle.get(), nullptr, nullptr);
    m_handle.reset();
    m_pendingUrl.reset();
    m_pendingSnapshots.clear();
    m_fileLoaded = false;
    m_playing = false;
    m_reportedPause = false;
    m_seekable = false;
}

void MpvPlayer::setDouble(const char* name, double value) {
    // libmpv copies the value before it returns, so a pointer to the parameter is enough. A
    // refusal reported in the reply is logged by handleEvent.
    if (m_handle)
        m_api->setPropertyAsync(m_handle.get(), 0, name, MPV_FORMAT_DOUBLE, &value);
}

void MpvPlayer::setFlag(const char* name, bool value) {
    int flag = value ? 1 : 0;
    if (m_handle)
        m_api->setPropertyAsync(m_handle.get(), 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::reportLater(const QString& error) {
    // Callers subscribe after open() returns, as they would for a failure libmpv reports.
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            // Checked on delivery, since dispose() may have run after the call was queued. Having
            // the player as context object drops the call if it is deleted first.
            if (!m_disposed)
                emit errorOccurred(error);
        },
        Qt::QueuedConnection);
}

void MpvPlayer::reportSnapshotLater(const QString& pngPath) {
    QMetaObject::invokeMethod(
        this,
        [this, pngPath] {
            if (!m_disposed)
                emit snapshotFinished(pngPath, false);
        },
        Qt::QueuedConnection);
}

} // namespace merova
