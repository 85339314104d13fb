#pragma once

#include "state/playback_session.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>

class QLabel;
class QSlider;
class QToolButton;

namespace merova {

// The player's standard controls: a translucent bar along the bottom of a video card with play/pause,
// a frame back and a frame forward (enabled where the media can step: recorded playback and clips),
// a position bar and time while the media can seek (recorded playback, not a live stream), volume and
// a full-screen button. It appears while the mouse moves over the card (or a watched surface inside
// it) and hides a while after the last move, unless the mouse rests on the bar itself.
//
// Its presses go to the playback session and what it shows follows the session's reports; nothing
// polls.
class PlayerControls final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultHideDelay{3000};

    // A child of `card`, kept at its bottom edge; starts hidden. The session should outlive the bar;
    // if it does not, the bar's buttons do nothing.
    PlayerControls(PlaybackSession& playback, QWidget* card,
                   std::chrono::milliseconds hideDelay = kDefaultHideDelay);

    // Mouse moves over `surface` (the video surface covering the card) show the bar too.
    void watch(QWidget* surface);
    // Chooses the full-screen button's icon: enter or leave full screen.
    void setFullScreen(bool fullScreen);
    std::chrono::milliseconds hideDelay() const;

signals:
    void fullScreenToggled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void buildLayout();
    void connectInput();
    void followPlayback();
    void reveal();
    void hideUnlessInUse();
    void placeAtBottom();
    void togglePlaying();
    void showPaused(bool paused);
    void updateFrameSteps();
    void updateSeekArea();
    void showPosition(double seconds);
    void showTime(double seconds);
    void seekToSlider();
    void showVolume(double percent);

    QPointer<PlaybackSession> m_playback;
    QTimer m_hideTimer;
    bool m_hovered = false;
    QToolButton* m_playPause;
    QToolButton* m_frameBack;
    QToolButton* m_frameForward;
    QWidget* m_seekArea;
    QSlider* m_position;
    QLabel* m_time;
    QSlider* m_volume;
    QToolButton* m_fullScreenButton;
};

} // namespace merova
