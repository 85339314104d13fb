#pragma once

#include "engine/video_player.h"
#include "plugins/video_player/live_player_count.h"
#include "plugins/video_player/mpv_handle.h"
#include "plugins/video_player/mpv_library.h"
#include "plugins/video_player/video_player_export.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>

namespace merova {

// VideoPlayer on one libmpv core. Talks only to libmpv; the picture is drawn by a surface of the
// video output plug-in, which binds a render context to handle().
//
// Needs LC_NUMERIC "C" (MpvVideoPlayerLibrary::ensureInitialized sets it). Construction waits for
// libmpv to be loaded; without it the player has no core and open() reports why. Reports arrive on the
// thread that owns the object: libmpv's wakeup callback only queues one call that drains the events.
class MEROVA_VIDEO_PLAYER_EXPORT MpvPlayer final : public VideoPlayer {
    Q_OBJECT
public:
    struct Outputs {
        // "libmpv" sends frames to a render surface; "null" decodes without showing anything.
        QString video = QStringLiteral("libmpv");
        QString audio = QStringLiteral("auto");
    };

    // On the process-wide libmpv (MpvLibrary::shared()).
    explicit MpvPlayer(const Outputs& outputs, QObject* parent = nullptr);
    // On `library`, which must outlive the player.
    MpvPlayer(MpvLibrary& library, const Outputs& outputs, QObject* parent = nullptr);
    ~MpvPlayer() override;

    // Replaces what was playing and starts playback by itself. With the "libmpv" video output the
    // file is loaded once a surface has attached its renderer: libmpv gives up the video track of
    // a file that starts without one.
    void open(const QString& url) override;
    void play() override;
    void pause() override;
    void setVolume(double percent) override;
    double volume() const override { return m_volume; }
    // Asks the core for the rate, clamped to libmpv's range; rate() follows its report.
    void setRate(double rate) override;
    double rate() const override { return m_rate; }
    bool isPlaying() const override { return m_playing; }
    bool isPaused() const override { return m_reportedPause; }
    double position() const override { return m_position; }
    double duration() const override { return m_duration; }
    // The core's "seekable", unless only its cache makes it so (a live stream) or the length is
    // unknown.
    bool isSeekable() const override { return m_seekable; }
    // An exact seek, clamped to the media's length.
    void seek(double seconds) override;
    // libmpv's "frame-step" / "frame-back-step"; both leave the core paused.
    void stepFrame(bool forward) override;
    // libmpv's "video-zoom" (log2 of the factor) and "video-pan-x"/"video-pan-y".
    void setZoom(double factor, QPointF pan) override;
    // Releases the core; no report follows. Safe to call more than once.
    void dispose() override;
    // libmpv's "screenshot-to-file" of the decoded frame, whatever draws it; runs on libmpv's own
    // threads. The format follows the file's extension, so `pngPath` must end in ".png".
    void takeSnapshot(const QString& pngPath) override;

    // The core, for a render context; nullptr when creation failed or after dispose().
    mpv_handle* handle() const { return m_handle.get(); }
    // The libmpv entry points for handle(); nullptr when libmpv could not be loaded.
    const MpvApi* mpv() const { return m_api; }
    bool waitsForRenderer() const { return m_waitsForRenderer; }
    // Called by the surface right after it created, or right after it freed, its render context.
    void rendererAttached();
    void rendererDetached();

signals:
    // Emitted by dispose() while the core still exists: a render context on handle() must be freed
    // now, before the core goes.
    void aboutToRelease();

private:
    static void wakeup(void* player);
    void drainEvents();
    // Returns false when a report's receiver disposed or deleted the player.
    bool handleEvent(const mpv_event& event);
    bool handlePropertyChange(std::uint64_t id, const mpv_event_property& property);
    bool updatePlaying();
    bool updatePaused();
    bool updateSeekable();
    // Stores `value` and reports it when it differs from what `field` held.
    bool reportChange(double& field, double value, void (VideoPlayer::*signal)(double));
    void loadFile(const QString& url);
    void setDouble(const char* name, double value);
    void setFlag(const char* name, bool value);
    void reportLater(const QString& error);
    void reportSnapshotLater(const QString& pngPath);

    LivePlayerCount m_count;
    const MpvApi* m_api;
    // Why there is no core, for the error open() reports.
    QString m_unavailable;
    MpvHandle m_handle;
    std::atomic_bool m_drainQueued{false};
    bool m_disposed = false;
    bool m_waitsForRenderer = false;
    bool m_rendererReady = false;
    std::optional<QString> m_pendingUrl;
    bool m_fileLoaded = false;
    bool m_paused = false;
    bool m_eofReached = false;
    bool m_playing = false;
    bool m_reportedPause = false;
    double m_rate = 1.0;
    double m_position = 0.0;
    double m_duration = 0.0;
    double m_volume = 100.0;
    bool m_coreSeekable = false;
    bool m_cacheSeekableOnly = false;
    bool m_seekable = false;
    // The snapshots libmpv is writing, by the reply id of their command.
    std::map<std::uint64_t, QString> m_pendingSnapshots;
    std::uint64_t m_snapshotsAsked = 0;
};

} // namespace merova
