#pragma once

#include "engine/export.h"

#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QString>

#include <memory>

namespace merova {

inline constexpr const char* kVideoPlayerPlugin = "video_player";

// One playback of an HLS (or any) URL. All calls and reports happen on the UI thread.
class MEROVA_ENGINE_INTERFACES_EXPORT VideoPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void open(const QString& url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void setVolume(double percent) = 0; // 0 to 100
    virtual double volume() const = 0;          // 0 to 100
    // Setters only ask: what the player does is what it reports afterwards (the getters and the
    // signals below), which may come later and may differ from what was asked.
    virtual void setRate(double rate) = 0; // 1.0 is normal speed
    // The rate the player reported last.
    virtual double rate() const = 0;
    virtual bool isPlaying() const = 0;
    // Whether the player holds the picture because it was asked to pause; the end of the media is
    // no pause (endReached() tells it).
    virtual bool isPaused() const = 0;
    // Current position in seconds from the start of what was opened.
    virtual double position() const = 0;
    // Length of what was opened in seconds, 0 while unknown; for a live stream only the part seen so
    // far, which is no range to seek in.
    virtual double duration() const = 0;
    // Whether seek() can move the position within duration(): recorded media, not a live stream.
    virtual bool isSeekable() const = 0;
    // Moves the position to `seconds` from the start; ignored when the media is not seekable.
    virtual void seek(double seconds) = 0;
    // Shows the next (or the previous) frame and pauses there; ignored while nothing is loaded.
    virtual void stepFrame(bool forward) = 0;
    // Draws the picture magnified `factor` times over its fitted size (1: fitted) and moved by `pan`,
    // in units of the magnified picture's size (libmpv's video-zoom, as a power of 2, and
    // video-pan-x/y). The renderer does it: no extra decode, no copy of the frame. Kept across
    // open(). A player without this ability always shows the fitted picture.
    virtual void setZoom(double factor, QPointF pan) {
        Q_UNUSED(factor);
        Q_UNUSED(pan);
    }
    // Stops playback and releases the decoder; the object stays usable only for destruction.
    virtual void dispose() = 0;
    // Writes the frame on display, at the video's own size, to `pngPath` as a PNG without waiting
    // for it. snapshotFinished() follows once for every call, later, unless the player is disposed
    // first; failed when there is no picture yet. A player without this ability fails every one.
    virtual void takeSnapshot(const QString& pngPath) {
        QMetaObject::invokeMethod(
            this, [this, pngPath] { emit snapshotFinished(pngPath, false); }, Qt::QueuedConnection);
    }

signals:
    void playingChanged(bool playing);
    void pausedChanged(bool paused);
    void rateChanged(double rate);
    void videoParamsChanged(int width, int height);
    void errorOccurred(const QString& message);
    void endReached();
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    void seekableChanged(bool seekable);
    void volumeChanged(double percent);
    void snapshotFinished(const QString& pngPath, bool ok);
};

// The video player support library: creates players.
class MEROVA_ENGINE_INTERFACES_EXPORT VideoPlayerLibrary : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void ensureInitialized() = 0;
    virtual std::unique_ptr<VideoPlayer> createPlayer() = 0;
};

} // namespace merova
