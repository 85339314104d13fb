#pragma once

#include "engine/video_player.h"
#include "state/playback_session.h"
#include "state/screen_state.h"
#include "state/snapshot_taker.h"

#include <QDateTime>

#include <QString>

#include <memory>

namespace merova {

// The clip player's data and logic: its own playback session on the clip's file, whose reports give
// the playing state and the playback speed.
class WatchClipScreenState final : public ScreenState {
    Q_OBJECT
public:
    static constexpr auto kPlaybackSpeeds = PlaybackSession::kRates;

    WatchClipScreenState(QString fileUrl, std::unique_ptr<VideoPlayer> player, QObject* parent = nullptr);
    // The player is released after the screen has gone, never touching any other player.
    ~WatchClipScreenState() override;

    // When the screen opens: the clip opens right after the current step.
    void start();
    // Only while the clip plays: the player's rate and the highlighted button follow.
    void setPlaybackSpeed(double rate);

    // While the clip plays or stands paused: pauses or resumes it.
    void togglePause();
    bool isPaused() const { return m_playback.isPaused(); }
    // While the clip plays: moves the position by the seconds, within the clip.
    void seekBy(double seconds);
    // One frame forward or back, pausing there.
    void stepFrame(bool forward) { m_playback.stepFrame(forward); }
    bool canStepFrames() const { return m_playback.canStepFrames(); }
    // Asks the screen to switch full screen, or to close as Escape does.
    void toggleFullScreen() { emit fullScreenToggleRequested(); }
    void requestBack() { emit backRequested(); }
    // Whose clip this is and the moment it starts, for the names of snapshots.
    void setClipOrigin(const QString& cameraName, const QDateTime& clipStart);
    // Saves the frame on display, named by the camera and the moment it shows: the clip's start plus
    // the position in the clip (the current time when the start is unknown).
    void takeSnapshot();
    SnapshotTaker& snapshots() { return m_snapshots; }

    QString fileUrl() const { return m_fileUrl; }
    PlaybackSession& playback() { return m_playback; }
    bool isClipPlaying() const { return m_playback.isPlaying(); }
    // The rate the player reports.
    double clipPlaybackSpeed() const { return m_playback.rate(); }

signals:
    void fullScreenToggleRequested();
    void backRequested();

private:
    void openClip();

    QString m_fileUrl;
    PlaybackSession m_playback;
    SnapshotTaker m_snapshots;
    QString m_cameraName;
    QDateTime m_clipStart;
    bool m_started = false;
};

} // namespace merova
